#include "domain/appointments/agenda_schedule_json.h"

#include <QJsonValue>

#include <cmath>

namespace oravela {

namespace {

std::optional<int> agendaScheduleWholeNumber(const QJsonObject& map, QStringView key)
{
    const QJsonValue value = map.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return int(std::trunc(value.toDouble()));
}

int agendaScheduleMinutes(const QJsonObject& map, QStringView minuteKey, QStringView hourKey, int fallback)
{
    if (const auto minutes = agendaScheduleWholeNumber(map, minuteKey))
        return *minutes;
    if (const auto hours = agendaScheduleWholeNumber(map, hourKey))
        return *hours * 60;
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
