#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"
#include "features/treatment_plans/models/plan_form_state.h"

#include <QString>

#include <optional>

namespace oravela {

// The editor's five steps: "Informações", "Composição", "Cronograma", "Precificação", "Pagamento".
inline constexpr int planStepCount = 5;
QString planStepLabel(int step);

// Why the step cannot be left yet (the first rule it breaks), or none; an index outside 0 to 4 passes.
// `isTemplate`: a template has no patient.
std::optional<QString> planStepProblem(
    const PlanFormState& state, const PlanCatalogues& catalogues, int step, bool isTemplate);

} // namespace oravela
