#pragma once

namespace oravela {

class ScreenRegistry;

// The plan editor for "/planos/novo" and "/planos/:id/editar" ("TreatmentPlanFormScreen").
void registerTreatmentPlansScreens(ScreenRegistry& registry);

} // namespace oravela
