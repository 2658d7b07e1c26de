#pragma once

namespace oravela {

class SettingsTabRegistry;

// The AI settings tabs: "assistentes-ia", "uso-de-ia" and "medicamentos".
void registerAiSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
