#pragma once

namespace oravela {

class ScreenRegistry;

void registerDashboardScreens(ScreenRegistry& registry);

} // namespace oravela
