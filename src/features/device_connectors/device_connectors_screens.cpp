/*
 * Registers the device connectors page under two names, as a screen and as a settings tab. Both
 * factories ignore the request they receive and build a separate page under the given parent.
 */
#include "features/device_connectors/device_connectors_screens.h"

#include "core/screens/screen_registry.h"
#include "features/device_connectors/screens/device_connectors_screen.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerDeviceConnectorScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("DeviceConnectorsScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new DeviceConnectorsScreen(parent); });
}

void registerDeviceConnectorTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("equipamentos"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new DeviceConnectorsScreen(parent); });
}

} // namespace oravela
