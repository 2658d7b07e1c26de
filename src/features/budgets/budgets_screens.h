#pragma once

namespace oravela {

class ScreenRegistry;

// The budget edit page ("/pacientes/:id/orcamentos/:budgetId/editar", opened on the payment step by
// "?step=pagamento").
void registerBudgetsScreens(ScreenRegistry& registry);

} // namespace oravela
