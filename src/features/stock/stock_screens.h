#pragma once

namespace oravela {

class ScreenRegistry;

// The stock page ("/estoque", with "q" and "highlight").
void registerStockScreens(ScreenRegistry& registry);

} // namespace oravela
