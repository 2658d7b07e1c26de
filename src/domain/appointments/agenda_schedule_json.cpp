/*
 * Converts the agenda window between its JSON form and AgendaScheduleSettings, and finds that
 * entry inside an organisation reply. Unusable values fall back one by one, so one bad key does
 * not discard the others.
 */
#include "domain/appointments/agenda_schedule_json.h"

#include "core/json/json_read.h"

#include <QJsonValue>

namespace oravela {

namespace {

constexpr qint64 agendaScheduleDayMinutes = 24 * 60;

// A whole number within [lowest, highest]; any other value (past the range, not a number) counts as absent,
// so the defaults stand instead of a window the day cannot hold.
std::optional<int> agendaScheduleWholeNumber(const QJsonObject& map, QStringView key, qint64 lowest, qint64 highest)
{
    const std::optional<qint64> whole = jsonWholePart(map.value(key));
    if (!whole || *whole < lowest || *whole > highest)
        return std::nullopt;
    // Narrowed after the range check in 64 bits; the callers' limits all fit an int.
    return int(*whole);
}

int agendaScheduleMinutes(const QJsonObject& map, QStringView minuteKey, QStringView hourKey, int fallback)
{
    // With start_minute 1500 and start_hour 8, the minutes are out of range and the hour gives
    // 480. 1440 is accepted, as midnight closing the day.
    if (const auto minutes = agendaScheduleWholeNumber(map, minuteKey, 0, agendaScheduleDayMinutes))
        return *minutes;
    if (const auto hours = agendaScheduleWholeNumber(map, hourKey, 0, 24))
        return *hours * 60;
    return fallback;
}

} // namespace

AgendaScheduleSettings agendaScheduleFromJson(const QJsonObject& map)
{
    const AgendaScheduleSettings defaults;
    // The bounds are resolved separately and not compared, so the end may precede the start;
    // agendaWindowProblem detects that.
    return { agendaScheduleMinutes(map, u"start_minute", u"start_hour", defaults.startMinute),
        agendaScheduleMinutes(map, u"end_minute", u"end_hour", defaults.endMinute),
        agendaScheduleWholeNumber(map, u"interval_minutes", 1, agendaScheduleDayMinutes)
            .value_or(defaults.intervalMinutes) };
}

QJsonObject agendaScheduleToJson(const AgendaScheduleSettings& settings)
{
    // For 450 to 1170 (07:30 to 19:30) the hours are 7 and 1229 / 60 = 20; an exact 1200 also
    // gives 20.
    return QJsonObject {
        { "start_minute", settings.startMinute },
        { "end_minute", settings.endMinute },
        { "start_hour", settings.startMinute / 60 },
        { "end_hour", (settings.endMinute + 59) / 60 },
        { "interval_minutes", settings.intervalMinutes },
    };
}

std::optional<QJsonObject> agendaScheduleEntry(const QJsonObject& organizationReply)
{
    const QJsonValue wrapped = organizationReply.value(u"organization");
    const QJsonObject organization = wrapped.isObject() ? wrapped.toObject() : organizationReply;
    // toObject() on a missing or mistyped value gives an empty object, so an absent "settings"
    // also ends in nullopt.
    const QJsonValue agenda = organization.value(u"settings").toObject().value(u"agenda");
    if (!agenda.isObject())
        return std::nullopt;
    return agenda.toObject();
}

} // namespace oravela
