/*
 * Adds the "api-externa" tab to the settings registry through a factory that builds a new
 * ApiSettingsTab under the given parent at each call and ignores the route inputs.
 */
#include "features/api_settings/api_settings_tabs.h"

#include "features/api_settings/screens/api_inbound_section.h"
#include "features/api_settings/screens/api_keys_settings_tab.h"
#include "features/api_settings/screens/api_settings_tab.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerApiSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("api-externa"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new ApiSettingsTab(parent); });
}

} // namespace oravela
