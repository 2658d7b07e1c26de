/*
 * Registers the provider whose factory builds a ClinicalMediaHooks with its callback still empty.
 */
#include "features/clinical_media/clinical_media_hooks.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<ClinicalMediaHooks> clinicalMediaHooksProvider { "clinicalMediaHooksProvider",
    [](ProviderScope&) { return std::make_unique<ClinicalMediaHooks>(); } };

} // namespace oravela
