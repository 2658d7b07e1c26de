#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// No-shows that started within the 180 days before now.
int patientRecentNoShows(const JsonList& appointments, const ClinicClock& clock);

// The patient's last completed visit and recent no-shows in one line; none when there is nothing to say.
// The edited appointment is never taken as the last visit.
std::optional<QString> patientHistoryLine(
    const JsonList& appointments, const ClinicClock& clock, const std::optional<QString>& excludeAppointmentId);

} // namespace oravela
