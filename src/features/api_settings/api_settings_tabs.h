#pragma once

namespace oravela {

class SettingsTabRegistry;

// The "api-externa" settings tab.
void registerApiSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
