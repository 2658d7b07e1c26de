#pragma once

namespace oravela {

class ScreenRegistry;

// "ReportsScreen": the hub of every module's reports.
void registerReportsScreens(ScreenRegistry& registry);

} // namespace oravela
