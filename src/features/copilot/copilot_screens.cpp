/*
 * Ties the screen's name to a factory that ignores the request and builds the page under the given
 * parent.
 */
#include "features/copilot/copilot_screens.h"

#include "core/screens/screen_registry.h"
#include "features/copilot/screens/copilot_screen.h"

namespace oravela {

void registerCopilotScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("CopilotScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new CopilotScreen(parent); });
}

} // namespace oravela
