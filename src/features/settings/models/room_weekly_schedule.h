#pragma once

#include "domain/appointments/weekday_intervals.h"

#include <QJsonObject>
#include <QStringList>

namespace oravela {

// The weekly hours of a room: weekday key → its intervals, an opening window {start, end} and closed
// intervals {start, end, block: true, reason}. A weekday left out is a day the room is closed. The dialog
// edits a working copy; only its save sends it.
class RoomWeeklySchedule
{
public:
    // monday … sunday.
    static const QStringList& weekdayKeys();

    // The hours of a stored room: its "schedule", else the older "available_days"/"start_time"/"end_time".
    // A new room opens Monday to Friday; every open day gets an opening window (08:00–18:00 when missing).
    // Times are read as times of day and written "HH:mm"; elements that hold none are dropped.
    static RoomWeeklySchedule fromRoom(const QJsonObject& room, bool creating);

    bool isOpen(const QString& day) const { return m_week.isOn(day); }
    const WeekdayIntervals& week() const { return m_week; }
    // Switching a day on gives it an opening window; switching it off drops all its intervals.
    void setOpen(const QString& day, bool open);
    // Applies an edit of the hours editor; the days it adds to are switched on. A day whose last interval
    // goes stays on, without hours, and is left out when sending.
    void apply(const WeekIntervalsChange& change);
    // What is sent: the open days that have intervals, each sorted by start time.
    QJsonObject toJson() const;

private:
    RoomWeeklySchedule(QList<WeekInterval> intervals, const QStringList& open);
    void ensureWorkWindow(const QString& day);
    void replace(QList<WeekInterval> intervals);

    WeekdayIntervals m_week;
};

} // namespace oravela
