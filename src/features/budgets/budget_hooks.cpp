/*
 * Creates the hooks empty, so no manage entry appears until one is set.
 */
#include "features/budgets/budget_hooks.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<BudgetHooks> budgetHooksProvider { "budgetHooksProvider",
    [](ProviderScope&) { return std::make_unique<BudgetHooks>(); } };

} // namespace oravela
