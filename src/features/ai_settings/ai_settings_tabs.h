#pragma once

namespace oravela {

class SettingsTabRegistry;

// The AI settings tabs: "assistentes-ia" and "uso-de-ia".
void registerAiSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
