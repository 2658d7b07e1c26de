#include "domain/appointments/agenda_schedule_json.h"

#include "core/json/json_read.h"

#include <QJsonValue>

#include <algorithm>
#include <limits>

namespace oravela {

namespace {

int agendaScheduleInt(qint64 number)
{
    return int(std::clamp<qint64>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A number cut toward zero; none for anything else, a number past the 64-bit range included.
std::optional<int> agendaScheduleWholeNumber(const QJsonObject& map, QStringView key)
{
    const std::optional<qint64> whole = jsonWholePart(map.value(key));
    return whole ? std::optional(agendaScheduleInt(*whole)) : std::nullopt;
}

int agendaScheduleMinutes(const QJsonObject& map, QStringView minuteKey, QStringView hourKey, int fallback)
{
    if (const auto minutes = agendaScheduleWholeNumber(map, minuteKey))
        return *minutes;
    if (const auto hours = agendaScheduleWholeNumber(map, hourKey))
        return agendaScheduleInt(qint64(*hours) * 60);
    return fallback;
}

} // namespace

AgendaScheduleSettings agendaScheduleFromJson(const QJsonObject& map)
{
    const AgendaScheduleSettings defaults;
    return { agendaScheduleMinutes(map, u"start_minute", u"start_hour", defaults.startMinute),
        agendaScheduleMinutes(map, u"end_minute", u"end_hour", defaults.endMinute),
        agendaScheduleWholeNumber(map, u"interval_minutes").value_or(defaults.intervalMinutes) };
}

QJsonObject agendaScheduleToJson(const AgendaScheduleSettings& settings)
{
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
    const QJsonValue agenda = organization.value(u"settings").toObject().value(u"agenda");
    if (!agenda.isObject())
        return std::nullopt;
    return agenda.toObject();
}

} // namespace oravela
