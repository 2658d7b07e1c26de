/*
 * Registers the "profissionais" settings tab; the lambda builds a new page from the route inputs
 * and parent at each call.
 */
#include "features/access/access_settings_tabs.h"

#include "features/access/widgets/professionals_settings_tab.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerAccessSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("profissionais"), [](const SettingsRouteInputs& in, QWidget* parent) -> QWidget* {
        return new ProfessionalsSettingsTab(in.accessTab, in.member, parent);
    });
}

} // namespace oravela
