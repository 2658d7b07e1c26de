/*
 * Registers a factory that builds the automations screen from the "patient" and "scope" queries,
 * empty when absent, and passes the request's go to navigating().
 */
#include "features/concierge/concierge_screens.h"

#include "core/screens/screen_registry.h"
#include "features/concierge/screens/automations_screen.h"

namespace oravela {

void registerConciergeScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("AutomationsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new AutomationsScreen(r.state.queryOr(QStringLiteral("patient"), {}),
                              r.state.queryOr(QStringLiteral("scope"), {}), parent),
            r.go);
    });
}

} // namespace oravela
