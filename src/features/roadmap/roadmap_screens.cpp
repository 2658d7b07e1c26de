/*
 * Registers a factory under the name "RoadmapScreen", so a screen is built, and starts loading,
 * only when requested.
 */
#include "features/roadmap/roadmap_screens.h"

#include "core/screens/screen_registry.h"
#include "features/roadmap/screens/roadmap_screen.h"

namespace oravela {

void registerRoadmapScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("RoadmapScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new RoadmapScreen(parent); });
}

} // namespace oravela
