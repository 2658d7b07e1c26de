#pragma once

#include "domain/appointments/agenda_schedule.h"

#include <QJsonObject>

#include <optional>

namespace oravela {

// The "agenda" entry of the organisation settings: minutes when given, else whole hours, else defaults.
AgendaScheduleSettings agendaScheduleFromJson(const QJsonObject& map);
// Both forms, the hours rounded outwards so an older reader still covers the window.
QJsonObject agendaScheduleToJson(const AgendaScheduleSettings& settings);
// The "agenda" map inside an organisation answer (wrapped or not); empty when it has none.
std::optional<QJsonObject> agendaScheduleEntry(const QJsonObject& organizationReply);

} // namespace oravela
