#pragma once

#include "features/settings/settings_tab_registry.h"

namespace oravela {

class ScreenRegistry;

// The settings page ("SettingsScreen") with every tab this feature fills, plus `tabs`: the tabs other
// features add through their own register…SettingsTabs. Throws std::logic_error for a slug filled twice.
void registerSettingsScreens(ScreenRegistry& registry, SettingsTabRegistry tabs = {});

// The tabs the settings feature fills itself (clinic data aside, which the page keeps).
void addOwnSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
