#pragma once

namespace oravela {

class ScreenRegistry;

void registerDashboardScreens(ScreenRegistry& registry);

// Starts the dashboard's loads ahead of its page, for the page built later in the same turn of the event
// loop (a session's first page, whose shell is built before it).
void prefetchDashboardVisit();

} // namespace oravela
