#include "features/marketing/marketing_screens.h"

#include "core/screens/screen_registry.h"
#include "features/marketing/screens/marketing_forms_screen.h"
#include "features/marketing/screens/public_marketing_form_screen.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerMarketingScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("PublicMarketingFormScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new PublicMarketingFormScreen(
                              r.state.param(QStringLiteral("slug")), r.state.query(QStringLiteral("p")), parent),
            r.go);
    });
}

void registerMarketingSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("formularios"),
        [](const SettingsRouteInputs&, QWidget* parent) { return new MarketingFormsScreen(parent); });
}

} // namespace oravela
