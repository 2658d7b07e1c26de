/*
 * Keeps a week's work and blocked intervals in one flat list and describes edits without applying
 * them. Each edit method answers a change made of positions to remove and intervals to add, and
 * applied() builds the resulting list from it. Positions index the list of this very object, so a
 * change fits only the intervals it was computed from. The on/off switches are kept apart from the
 * intervals.
 */
#include "domain/appointments/weekday_intervals.h"

#include "core/time/time_of_day.h"

#include <QVariant>

#include <algorithm>

namespace oravela {

WeekdayIntervals::WeekdayIntervals(QList<Day> days, QList<WeekInterval> intervals)
    : m_days(std::move(days))
    , m_intervals(std::move(intervals))
{
    // A day starts switched on when it has at least one interval, a blocked one included.
    for (const Day& day : std::as_const(m_days)) {
        if (!positionsOf(day.key).isEmpty())
            m_on.append(day.key);
    }
}

const QStringList& WeekdayIntervals::weekdayLabels()
{
    static const QStringList labels { QStringLiteral("Segunda-feira"), QStringLiteral("Terça-feira"),
        QStringLiteral("Quarta-feira"), QStringLiteral("Quinta-feira"), QStringLiteral("Sexta-feira"),
        QStringLiteral("Sábado"), QStringLiteral("Domingo") };
    return labels;
}

void WeekdayIntervals::setOn(const QString& day, bool on)
{
    // Removing first keeps a day from being listed twice. The intervals stay as they are;
    // switchOff is what describes their removal.
    m_on.removeAll(day);
    if (on)
        m_on.append(day);
}

QList<int> WeekdayIntervals::positionsOf(const QString& day) const
{
    // The positions are sorted, not the intervals, so they stay valid indexes into the list; equal
    // starts keep their list order.
    QList<int> positions;
    for (int index = 0; index < m_intervals.size(); ++index) {
        if (m_intervals[index].day == day)
            positions.append(index);
    }
    // By the time itself: as text "8:00" would come after "17:00".
    std::stable_sort(positions.begin(), positions.end(),
        [this](int a, int b) { return m_intervals[a].start < m_intervals[b].start; });
    return positions;
}

QList<WeekdayHoursDay> WeekdayIntervals::editorDays() const
{
    QList<WeekdayHoursDay> shown;
    for (const Day& day : m_days) {
        WeekdayHoursDay row { day.key, day.label, isOn(day.key), {}, {} };
        for (const int index : positionsOf(day.key)) {
            const WeekInterval& interval = m_intervals[index];
            // The chip carries its position in the list, the kind of value saveBlock takes as
            // `edited`.
            WeekdayInterval chip { formatTimeOfDay(interval.start), formatTimeOfDay(interval.end), std::nullopt,
                QVariant(index) };
            if (interval.blocked) {
                chip.reason = interval.reason;
                row.breaks.append(chip);
            } else {
                row.work.append(chip);
            }
        }
        shown.append(row);
    }
    return shown;
}

// Removes the day's work and blocked intervals alike.
WeekIntervalsChange WeekdayIntervals::switchOff(const QString& day) const { return { {}, positionsOf(day) }; }

WeekIntervalsChange WeekdayIntervals::setWork(const QString& day, QTime start, QTime end) const
{
    // One interval takes the place of all the day's work, while blocks stay: with work 08:00-12:00
    // and 14:00-18:00, setting 09:00-17:00 removes both and adds one.
    WeekIntervalsChange change { { WeekInterval { day, start, end } }, {} };
    for (const int index : positionsOf(day)) {
        if (!m_intervals[index].blocked)
            change.removed.append(index);
    }
    return change;
}

WeekIntervalsChange WeekdayIntervals::saveBlock(
    const QString& day, QTime start, QTime end, const QString& reason, std::optional<int> edited) const
{
    // A reason of spaces only is stored as none.
    const QString trimmed = reason.trimmed();
    WeekInterval block { day, start, end, true, trimmed.isEmpty() ? std::nullopt : std::optional(trimmed) };
    WeekIntervalsChange change { { block }, {} };
    // With no position, or one outside the list, the block is simply added.
    if (edited && *edited >= 0 && *edited < m_intervals.size())
        change.removed.append(*edited);
    return change;
}

WeekIntervalsChange WeekdayIntervals::duplicate(const QString& source, const QStringList& targets) const
{
    WeekIntervalsChange change;
    for (const QString& target : targets) {
        if (target == source)
            continue;
        // The target's own intervals go, blocked ones too, so a source without intervals leaves
        // the target empty.
        change.removed.append(positionsOf(target));
        for (const int index : positionsOf(source)) {
            WeekInterval copy = m_intervals[index];
            copy.day = target;
            // A copy is a new interval and must not pass for the source's under its id.
            copy.id.clear();
            change.added.append(copy);
        }
    }
    return change;
}

QList<WeekInterval> WeekdayIntervals::applied(const WeekIntervalsChange& change) const
{
    // Built as a new list because erasing in place would shift the positions still to be removed:
    // from A, B, C, removing 1 and adding X gives A, C, X.
    QList<WeekInterval> result;
    for (int index = 0; index < m_intervals.size(); ++index) {
        if (!change.removed.contains(index))
            result.append(m_intervals[index]);
    }
    result.append(change.added);
    return result;
}

} // namespace oravela
