#pragma once

namespace oravela {

class ScreenRegistry;
class SettingsTabRegistry;

// "DeviceConnectorsScreen" at "/configuracoes/equipamentos".
void registerDeviceConnectorScreens(ScreenRegistry& registry);
// The same page as the settings tab "equipamentos".
void registerDeviceConnectorTabs(SettingsTabRegistry& tabs);

} // namespace oravela
