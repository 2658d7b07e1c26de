#pragma once

#include "features/stock/models/stock_screen_state.h"

namespace oravela {

class ScreenRegistry;
struct RouteState;

// The stock page ("/estoque", with "q", "highlight" and "relatorio").
void registerStockScreens(ScreenRegistry& registry);

// What the address asks of the stock page: the report opens only for "relatorio=1".
StockScreenInputs stockScreenInputsFromRoute(const RouteState& state);

} // namespace oravela
