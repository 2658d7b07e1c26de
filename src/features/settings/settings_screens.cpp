#include "features/settings/settings_screens.h"

#include "core/screens/screen_registry.h"
#include "features/settings/screens/settings_screen.h"

namespace oravela {

void registerSettingsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("SettingsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new SettingsScreen(r.state.queryOr(QStringLiteral("tab"), {}), parent);
    });
}

} // namespace oravela
