#pragma once

namespace oravela {

class ScreenRegistry;

// "SorvenaScreen": the partner network's page.
void registerSorvenaScreens(ScreenRegistry& registry);

} // namespace oravela
