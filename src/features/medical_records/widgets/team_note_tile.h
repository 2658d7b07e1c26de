#pragma once

#include <QFrame>
#include <QJsonObject>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace oravela {

class RichContentPreview;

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
    // Visible only for a body too long for three lines as wide as this tile is now.
    QPushButton* expandButton() const { return m_expand; }
    RichContentPreview* body() const { return m_body; }

    // Whether `plain`, laid out in `font` within `width` pixels, runs past three lines.
    static bool runsPastThreeLines(const QString& plain, const QFont& font, int width);

signals:
    void expandToggled();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Measures the body again at the tile's width; a body that fits shows whole, a long one is cut until
    // expanded.
    void fitBody();

    QJsonObject m_note;
    QString m_plain;
    bool m_expanded = false;
    std::optional<bool> m_long;
    QVBoxLayout* m_column = nullptr;
    QPushButton* m_expand = nullptr;
    RichContentPreview* m_body = nullptr;
    QPushButton* m_pin = nullptr;
    QPushButton* m_menu = nullptr;
};

} // namespace oravela
