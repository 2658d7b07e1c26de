/*
 * Registers a factory under the screen's name; each call makes a new ReportsScreen and ignores the
 * request.
 */
#include "features/reports/reports_screens.h"

#include "core/screens/screen_registry.h"
#include "features/reports/screens/reports_screen.h"

namespace oravela {

void registerReportsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ReportsScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new ReportsScreen(parent); });
}

} // namespace oravela
