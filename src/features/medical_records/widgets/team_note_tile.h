#pragma once

#include <QFrame>
#include <QJsonObject>

#include <functional>

class QPushButton;

namespace oravela {

// What a note's tile can ask its tab to do.
struct TeamNoteActions
{
    std::function<void(const QJsonObject&)> togglePin;
    std::function<void(const QJsonObject&)> edit;
    std::function<void(const QJsonObject&)> duplicate;
    std::function<void(const QJsonObject&)> toggleArchive;
    std::function<void(const QJsonObject&)> remove;
};

// One staff note: its colour bar, who wrote it and when, the pin, the menu and the body (cut to three
// lines until expanded).
class TeamNoteTile : public QFrame
{
    Q_OBJECT

public:
    TeamNoteTile(
        QJsonObject note, bool canEdit, bool expanded, const TeamNoteActions& actions, QWidget* parent = nullptr);

    const QJsonObject& note() const { return m_note; }
    QPushButton* pinButton() const { return m_pin; }
    QPushButton* menuButton() const { return m_menu; }
    // The menu entries offered for this note, in order.
    QStringList menuEntries() const;

signals:
    void expandToggled();

private:
    QJsonObject m_note;
    QPushButton* m_pin = nullptr;
    QPushButton* m_menu = nullptr;
};

} // namespace oravela
