#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace oravela {

// The clinic's tags as chips on one line that scrolls sideways, followed by the patient's tags the
// clinic no longer offers. A chip is selected while the patient has the tag.
class PatientTagChips : public QWidget
{
    Q_OBJECT

public:
    explicit PatientTagChips(QWidget* parent);

    void setOptions(const QStringList& options);
    void setTags(const QStringList& tags);
    const QStringList& tags() const { return m_tags; }
    QPushButton* chip(const QString& text) const;

private:
    void rebuild();
    void toggle(const QString& tag, bool on);

    QScrollArea* m_scroll;
    QHBoxLayout* m_row;
    QStringList m_options;
    QStringList m_tags;
    QList<QPushButton*> m_chips;
};

} // namespace oravela
