/*
 * Registers the dashboard page under its key with a factory that needs only the parent widget, and
 * starts the shared prefetch object that the provider scope holds.
 */
#include "features/dashboard/dashboard_screens.h"

#include "core/screens/screen_registry.h"
#include "core/state/provider_scope.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/dashboard/services/dashboard_prefetch.h"

namespace oravela {

void registerDashboardScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("DashboardScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new DashboardScreen(parent); });
}

void prefetchDashboardVisit() { readProvider(dashboardPrefetchProvider).start(); }

} // namespace oravela
