#include "features/platform_admin/platform_admin_screens.h"

#include "core/screens/screen_registry.h"
#include "features/platform_admin/screens/platform_admin_screen.h"

namespace oravela {

void registerPlatformAdminScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("PlatformAdminScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new PlatformAdminScreen(parent); });
}

} // namespace oravela
