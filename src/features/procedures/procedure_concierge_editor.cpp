/*
 * Creates the hooks with default values, so `editAutomation` is empty until some other code
 * assigns it.
 */
#include "features/procedures/procedure_concierge_editor.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ProcedureConciergeHooks> procedureConciergeHooksProvider { "procedureConciergeHooksProvider",
    [](ProviderScope&) { return std::make_unique<ProcedureConciergeHooks>(); } };

} // namespace oravela
