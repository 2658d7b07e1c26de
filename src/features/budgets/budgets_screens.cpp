/*
 * Registers the budget edit page, taking the patient, budget and first step from the route.
 */
#include "features/budgets/budgets_screens.h"

#include "core/routing/app_router.h"
#include "core/screens/screen_registry.h"
#include "core/state/provider_scope.h"
#include "features/budgets/screens/budget_edit_screen.h"

namespace oravela {

void registerBudgetsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("BudgetEditScreen"), [](const ScreenRequest& r, QWidget* parent) {
        const QString patientId = r.state.param(QStringLiteral("id"));
        // Any other value, or none, opens the first step.
        const int step = r.state.query(QStringLiteral("step")) == u"pagamento" ? 3 : 0;
        const auto close = [go = r.go, patientId] {
            // Opened from a direct address there is nothing to go back to, so patient 42 lands on
            // "/pacientes/42?tab=orcamentos".
            AppRouter& router = readProvider(appRouterProvider);
            if (router.canPop())
                router.pop();
            else
                go(QStringLiteral("/pacientes/") + patientId + QStringLiteral("?tab=orcamentos"));
        };
        return new BudgetEditScreen(patientId, r.state.param(QStringLiteral("budgetId")), step, close, parent);
    });
}

} // namespace oravela
