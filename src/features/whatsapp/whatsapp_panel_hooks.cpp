/*
 * Supplies hooks whose functions are all empty by default, so each must be tested before a call.
 */
#include "features/whatsapp/whatsapp_panel_hooks.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<WhatsAppPanelHooks> whatsAppPanelHooksProvider { "whatsAppPanelHooksProvider",
    [](ProviderScope&) { return std::make_unique<WhatsAppPanelHooks>(); } };

} // namespace oravela
