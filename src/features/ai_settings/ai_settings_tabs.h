#pragma once

namespace oravela {

class SettingsTabRegistry;

// The settings tabs of the AI assistants: "assistentes-ia".
void registerAiSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
