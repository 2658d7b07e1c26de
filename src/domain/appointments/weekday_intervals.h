#pragma once

#include "core/utils/weekday_hours.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace oravela {

// One interval of a weekly schedule, whatever keeps it: a room's own record or the service's list of a
// professional's work intervals. Blocked intervals close part of a day that is otherwise worked or open.
struct WeekInterval
{
    QString day;
    QTime start;
    QTime end;
    bool blocked = false;
    std::optional<QString> reason {};
    // The store's id of the interval; empty for one that lives only in a record.
    QString id {};

    bool operator==(const WeekInterval&) const = default;
};

// What one edit asks of the store: the intervals to add and those to take away (by position in the list
// the edit was computed on). A store adds before it takes away, so a failure between leaves a day with its
// former hours rather than none.
struct WeekIntervalsChange
{
    QList<WeekInterval> added;
    QList<int> removed;
};

// A week of intervals and the days switched on, turned into the days the hours editor shows and the edit
// it reports into changes. Each day keeps one working interval; blocked ones are as many as the user adds.
class WeekdayIntervals
{
public:
    struct Day
    {
        QString key;
        QString label;
    };

    WeekdayIntervals(QList<Day> days, QList<WeekInterval> intervals);

    const QList<WeekInterval>& intervals() const { return m_intervals; }
    bool isOn(const QString& day) const { return m_on.contains(day); }
    void setOn(const QString& day, bool on);
    // The days in table order; every interval carries its position in `intervals()` as its source.
    QList<WeekdayHoursDay> editorDays() const;
    QList<int> positionsOf(const QString& day) const;

    WeekIntervalsChange switchOff(const QString& day) const;
    WeekIntervalsChange setWork(const QString& day, QTime start, QTime end) const;
    // A blank reason is left out.
    WeekIntervalsChange saveBlock(
        const QString& day, QTime start, QTime end, const QString& reason, std::optional<int> edited) const;
    WeekIntervalsChange duplicate(const QString& source, const QStringList& targets) const;
    // The list after a change (the room's record applies it in place).
    QList<WeekInterval> applied(const WeekIntervalsChange& change) const;

    static const QStringList& weekdayLabels();

private:
    QList<Day> m_days;
    QList<WeekInterval> m_intervals;
    QStringList m_on;
};

} // namespace oravela
