#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>

#include <optional>

namespace oravela {

class ClinicClock;

// The first appointment in progress whose start falls on the clinic's today; appointments without a
// readable start are skipped.
std::optional<QJsonObject> openAppointmentToday(const JsonList& appointments, const ClinicClock& clock);

// The bar's line: the service (else "Atendimento"), "de hoje, HH:mm" on the clinic's clock when the start
// reads, and "· Em atendimento".
QString openAppointmentText(const QJsonObject& appointment, const ClinicClock& clock);

} // namespace oravela
