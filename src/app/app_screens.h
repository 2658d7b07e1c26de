#pragma once

#include "core/screens/screen_registry.h"
#include "core/state/provider.h"

namespace oravela {

// Every feature's screens, gathered once per scope.
extern const Provider<ScreenRegistry> screenRegistryProvider;

// Fills `registry` with the screens of every feature of the program.
void registerFeatureScreens(ScreenRegistry& registry);

} // namespace oravela
