#pragma once

namespace oravela {

class ScreenRegistry;

// "CopilotScreen" ("/copiloto").
void registerCopilotScreens(ScreenRegistry& registry);

} // namespace oravela
