#include "features/dashboard/dashboard_screens.h"

#include "core/screens/screen_registry.h"
#include "features/dashboard/screens/dashboard_screen.h"

namespace oravela {

void registerDashboardScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("DashboardScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new DashboardScreen(parent); });
}

} // namespace oravela
