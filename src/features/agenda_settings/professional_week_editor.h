#pragma once

#include "domain/appointments/weekday_intervals.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QStackedWidget;

namespace oravela {

class WeekdayHoursEditor;

// Whose week an editor shows: the agenda's name, and the user id when the professional has a login
// (working hours are then read and written by user; blocked intervals always by name).
struct WorkIntervalsOwner
{
    QString name;
    std::optional<QString> userId {};
};

// A professional's working hours and weekly blocked intervals, written to the service at each change:
// what a change adds is created before what it replaces is deleted, and the week is read again after it,
// whether it worked or not, so the screen always shows what the service holds.
class ProfessionalWeekEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ProfessionalWeekEditor(WorkIntervalsOwner owner, QWidget* parent = nullptr);

    WeekdayHoursEditor* editor() const { return m_editor; }
    bool isBusy() const { return m_busy; }
    bool isLoading() const { return m_loading; }
    const WeekdayIntervals& week() const { return m_week; }

private:
    void connectEditor();
    QCoro::Task<> load();
    QCoro::Task<> run(WeekIntervalsChange change, QString doneNotice = {});
    QCoro::Task<> create(const WeekInterval& interval) const;
    void redraw();

    WorkIntervalsOwner m_owner;
    WeekdayIntervals m_week;
    bool m_loading = true;
    bool m_busy = false;
    QString m_error;
    QStackedWidget* m_pages;
    QLabel* m_message;
    WeekdayHoursEditor* m_editor = nullptr;
};

} // namespace oravela
