#pragma once

namespace oravela {

class ScreenRegistry;

// The sign-in, recovery, verification, onboarding, invitation and support-access screens.
void registerAuthScreens(ScreenRegistry& registry);

} // namespace oravela
