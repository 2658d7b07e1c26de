#pragma once

namespace oravela {

class ScreenRegistry;
class SettingsTabRegistry;

// "PublicMarketingFormScreen": the public form page at "/f/:slug" (`p`, a patient's token, goes back with
// the answers).
void registerMarketingScreens(ScreenRegistry& registry);
// The settings tab "formularios": the forms page.
void registerMarketingSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
