#pragma once

#include <QString>

#include <optional>

namespace oravela {

// Where the plan editor goes when it has no caller to return to: back when the router can, else the patient's
// treatment tab (a plan of a known patient) or the plan templates tab of the settings page.
QString treatmentPlanFallbackPath(bool isTemplate, const std::optional<QString>& patientId);
void navigateTreatmentPlanFallback(bool isTemplate, const std::optional<QString>& patientId);

} // namespace oravela
