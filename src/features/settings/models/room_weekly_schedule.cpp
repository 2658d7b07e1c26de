/*
 * Turns the stored hours of a room into an editable week and back into JSON. fromRoom() reads the
 * intervals, derives from them which weekdays are on and adds missing opening windows; setOpen()
 * and apply() then edit m_week, and toJson() writes it out. Whether a day is on is kept apart from
 * its intervals, so a day can be on and hold none. Changes to the interval list go through
 * replace(), which builds a new week and carries the on flags over.
 */
#include "features/settings/models/room_weekly_schedule.h"

#include "core/time/time_of_day.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Pairs keys and labels by position, so both lists must hold the seven weekdays in the same order.
QList<WeekdayIntervals::Day> roomDays()
{
    QList<WeekdayIntervals::Day> days;
    for (int index = 0; index < 7; ++index)
        days.append({ RoomWeeklySchedule::weekdayKeys().at(index), WeekdayIntervals::weekdayLabels().at(index) });
    return days;
}

// An element without two readable times gives nullopt, and the caller skips it while keeping the
// day's other elements. An element that is not an object arrives here as an empty one and is
// dropped the same way.
std::optional<WeekInterval> storedInterval(const QString& day, const QJsonObject& stored)
{
    const auto start = parseStoredTimeOfDay(stored.value(u"start").toString());
    const auto end = parseStoredTimeOfDay(stored.value(u"end").toString());
    if (!start || !end)
        return std::nullopt;
    WeekInterval interval { day, *start, *end, stored.value(u"block").toBool(false) };
    if (stored.value(u"reason").isString())
        interval.reason = stored.value(u"reason").toString();
    return interval;
}

QList<WeekInterval> storedIntervals(const QJsonObject& room)
{
    QList<WeekInterval> intervals;
    const QJsonObject stored = room.value(u"schedule").toObject();
    // A non-empty "schedule" decides alone: even if none of its elements can be read, the older
    // fields are not consulted.
    if (!stored.isEmpty()) {
        for (const QString& day : RoomWeeklySchedule::weekdayKeys()) {
            for (const QJsonValue& element : stored.value(day).toArray()) {
                if (const auto interval = storedInterval(day, element.toObject()))
                    intervals.append(*interval);
            }
        }
        return intervals;
    }
    const auto start = parseStoredTimeOfDay(room.value(u"start_time").toString());
    const auto end = parseStoredTimeOfDay(room.value(u"end_time").toString());
    if (!start || !end)
        return intervals;
    // The older form has one window for the whole room, so each listed day gets a copy of it.
    // Names that are not weekday keys are skipped.
    for (const QJsonValue& day : room.value(u"available_days").toArray()) {
        if (RoomWeeklySchedule::weekdayKeys().contains(day.toString()))
            intervals.append(WeekInterval { day.toString(), *start, *end });
    }
    return intervals;
}

QJsonObject intervalJson(const WeekInterval& interval)
{
    QJsonObject json { { "start", formatTimeOfDay(interval.start) }, { "end", formatTimeOfDay(interval.end) } };
    if (interval.blocked) {
        json.insert("block", true);
        // A reason is written for blocked intervals only; one read on an opening window is not
        // sent back.
        if (interval.reason && !interval.reason->isEmpty())
            json.insert("reason", *interval.reason);
    }
    return json;
}

} // namespace

const QStringList& RoomWeeklySchedule::weekdayKeys()
{
    static const QStringList keys { QStringLiteral("monday"), QStringLiteral("tuesday"), QStringLiteral("wednesday"),
        QStringLiteral("thursday"), QStringLiteral("friday"), QStringLiteral("saturday"), QStringLiteral("sunday") };
    return keys;
}

RoomWeeklySchedule::RoomWeeklySchedule(QList<WeekInterval> intervals, const QStringList& open)
    : m_week(roomDays(), std::move(intervals))
{
    // Sets the flag of all seven days, so `open` alone decides which are on, whatever the
    // intervals say.
    for (const QString& day : weekdayKeys())
        m_week.setOn(day, open.contains(day));
}

RoomWeeklySchedule RoomWeeklySchedule::fromRoom(const QJsonObject& room, bool creating)
{
    const QList<WeekInterval> intervals = storedIntervals(room);
    QStringList open;
    // One interval is enough to open a day, even a blocked one. A Monday that holds only a
    // 12:00–13:00 block is open and gets 08:00–18:00 beside it below.
    for (const WeekInterval& interval : intervals) {
        if (!open.contains(interval.day))
            open.append(interval.day);
    }
    // Applies only to a new room without readable hours; an existing room without them stays
    // closed all week.
    if (intervals.isEmpty() && creating)
        open = weekdayKeys().mid(0, 5);
    RoomWeeklySchedule schedule(intervals, open);
    for (const QString& day : std::as_const(open))
        schedule.ensureWorkWindow(day);
    return schedule;
}

void RoomWeeklySchedule::setOpen(const QString& day, bool open)
{
    if (!open) {
        // replace() carries the old on flags over, so dropping the intervals does not close the
        // day; the flag is cleared separately.
        replace(m_week.applied(m_week.switchOff(day)));
        m_week.setOn(day, false);
        return;
    }
    m_week.setOn(day, true);
    ensureWorkWindow(day);
}

void RoomWeeklySchedule::apply(const WeekIntervalsChange& change)
{
    replace(m_week.applied(change));
    for (const WeekInterval& added : change.added)
        m_week.setOn(added.day, true);
}

QJsonObject RoomWeeklySchedule::toJson() const
{
    QJsonObject json;
    for (const QString& day : weekdayKeys()) {
        QJsonArray intervals;
        for (const int index : m_week.positionsOf(day))
            intervals.append(intervalJson(m_week.intervals().at(index)));
        if (isOpen(day) && !intervals.isEmpty())
            json.insert(day, intervals);
    }
    return json;
}

void RoomWeeklySchedule::ensureWorkWindow(const QString& day)
{
    // Only an interval that is not blocked counts as an opening window. Once the day has one
    // nothing is added, so repeated calls do not pile up windows.
    for (const int index : m_week.positionsOf(day)) {
        if (!m_week.intervals().at(index).blocked)
            return;
    }
    QList<WeekInterval> intervals = m_week.intervals();
    intervals.append(WeekInterval { day, QTime(8, 0), QTime(18, 0) });
    replace(intervals);
}

void RoomWeeklySchedule::replace(QList<WeekInterval> intervals)
{
    // The flags are copied from the old week before it is overwritten; without the loop an edit of
    // one day could change which other days are on.
    WeekdayIntervals next(roomDays(), std::move(intervals));
    for (const QString& day : weekdayKeys())
        next.setOn(day, m_week.isOn(day));
    m_week = std::move(next);
}

} // namespace oravela
