#pragma once

#include <QJsonObject>
#include <QWidget>

class QMenu;

namespace oravela {

// One day of a member's report: date and hours, then the day's state, its punches as chips, the badges
// and the day's actions (add a punch, excuse or restore the day).
class TimeClockReportDayRow : public QWidget
{
    Q_OBJECT

public:
    explicit TimeClockReportDayRow(const QJsonObject& day, QWidget* parent = nullptr);

    QMenu* actionsMenu() const { return m_menu; }

Q_SIGNALS:
    void entryOpened(const QJsonObject& entry);
    void addEntryRequested();
    void excuseRequested();
    void restoreRequested();

private:
    QWidget* buildDate(const QJsonObject& day);
    QWidget* buildItems(const QJsonObject& day);
    void addEntryChip(const QJsonObject& entry, QWidget* parent);
    void addActions(bool excused, QWidget* parent);

    QMenu* m_menu = nullptr;
};

} // namespace oravela
