#include "features/settings/models/room_weekly_schedule.h"

namespace oravela {

namespace {

// Stored times may carry seconds ("08:00:00").
QString hm(const QString& time) { return time.size() >= 5 ? time.left(5) : time; }

bool isBlock(const QJsonValue& interval) { return interval.toObject().value(u"block").toBool(false); }

QJsonArray storedIntervals(const QJsonValue& day)
{
    QJsonArray intervals;
    for (const QJsonValue& element : day.toArray()) {
        const QJsonObject stored = element.toObject();
        if (!stored.value(u"start").isString() || !stored.value(u"end").isString())
            continue;
        QJsonObject interval { { "start", hm(stored.value(u"start").toString()) },
            { "end", hm(stored.value(u"end").toString()) } };
        if (stored.value(u"block").toBool(false))
            interval.insert("block", true);
        if (stored.value(u"reason").isString())
            interval.insert("reason", stored.value(u"reason"));
        intervals.append(interval);
    }
    return intervals;
}

} // namespace

const QStringList& RoomWeeklySchedule::weekdayKeys()
{
    static const QStringList keys { QStringLiteral("monday"), QStringLiteral("tuesday"), QStringLiteral("wednesday"),
        QStringLiteral("thursday"), QStringLiteral("friday"), QStringLiteral("saturday"), QStringLiteral("sunday") };
    return keys;
}

RoomWeeklySchedule RoomWeeklySchedule::fromRoom(const QJsonObject& room, bool creating)
{
    RoomWeeklySchedule schedule;
    const QJsonObject stored = room.value(u"schedule").toObject();
    if (!stored.isEmpty()) {
        for (const QString& day : weekdayKeys()) {
            const QJsonArray intervals = storedIntervals(stored.value(day));
            if (!intervals.isEmpty())
                schedule.m_days.append({ day, intervals });
        }
    } else {
        const QJsonArray days = room.value(u"available_days").toArray();
        const QJsonValue start = room.value(u"start_time");
        const QJsonValue end = room.value(u"end_time");
        if (!days.isEmpty() && start.isString() && end.isString()) {
            const QJsonObject window { { "start", hm(start.toString()) }, { "end", hm(end.toString()) } };
            for (const QJsonValue& day : days) {
                if (weekdayKeys().contains(day.toString()))
                    schedule.m_days.append({ day.toString(), QJsonArray { window } });
            }
        }
    }
    if (schedule.m_days.isEmpty() && creating)
        schedule.m_open = weekdayKeys().mid(0, 5);
    else
        for (const auto& [day, intervals] : std::as_const(schedule.m_days))
            schedule.m_open.append(day);
    for (const QString& day : std::as_const(schedule.m_open))
        schedule.ensureWorkWindow(day);
    return schedule;
}

QJsonArray RoomWeeklySchedule::intervalsOf(const QString& day) const
{
    for (const auto& [key, intervals] : m_days) {
        if (key == day)
            return intervals;
    }
    return {};
}

QJsonObject RoomWeeklySchedule::toJson() const
{
    QJsonObject json;
    for (const auto& [day, intervals] : m_days) {
        if (isOpen(day) && !intervals.isEmpty())
            json.insert(day, intervals);
    }
    return json;
}

void RoomWeeklySchedule::ensureWorkWindow(const QString& day)
{
    QJsonArray& intervals = listOf(day);
    if (std::any_of(intervals.begin(), intervals.end(), [](const QJsonValue& v) { return !isBlock(v); }))
        return;
    intervals.prepend(QJsonObject { { "start", "08:00" }, { "end", "18:00" } });
}

QJsonArray& RoomWeeklySchedule::listOf(const QString& day)
{
    for (auto& [key, intervals] : m_days) {
        if (key == day)
            return intervals;
    }
    m_days.append({ day, QJsonArray() });
    return m_days.last().second;
}

} // namespace oravela
