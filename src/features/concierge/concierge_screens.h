#pragma once

namespace oravela {

class ScreenRegistry;

// "AutomationsScreen" ("/automacoes", query "patient" and "scope").
void registerConciergeScreens(ScreenRegistry& registry);

} // namespace oravela
