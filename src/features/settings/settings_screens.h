#pragma once

namespace oravela {

class ScreenRegistry;

// The settings page and its tabs.
void registerSettingsScreens(ScreenRegistry& registry);

} // namespace oravela
