/*
 * Defines the provider through which code reaches the refresh counter; its factory builds a
 * counter that starts at zero.
 */
#include "features/signatures/models/digital_signatures_refresh.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<DigitalSignaturesRefresh> digitalSignaturesRefreshProvider { "digitalSignaturesRefreshProvider",
    [](ProviderScope&) { return std::make_unique<DigitalSignaturesRefresh>(); } };

} // namespace oravela

#include "moc_digital_signatures_refresh.cpp"
