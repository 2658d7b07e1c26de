/*
 * The scope is checked before the provider is read, so code running outside any scope gets false
 * rather than a read.
 */
#include "core/widgets/foundation/motion_preference.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<MotionPreference> motionPreferenceProvider { "motionPreferenceProvider",
    [](ProviderScope&) { return std::make_unique<MotionPreference>(); } };

bool motionReduced() { return ProviderScope::hasCurrent() && readProvider(motionPreferenceProvider).reduced; }

} // namespace oravela
