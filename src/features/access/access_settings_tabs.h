#pragma once

namespace oravela {

class SettingsTabRegistry;

// The settings page's "profissionais": the team and access page (or, without access to it, who manages
// the team).
void registerAccessSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
