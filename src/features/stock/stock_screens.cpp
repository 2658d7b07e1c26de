/*
 * Registers the factories of two stock screens by name and translates a route's query values into
 * what their constructors take. Each factory reads the route state of the request it is called
 * with.
 */
#include "features/stock/stock_screens.h"

#include "core/routing/route_state.h"
#include "core/screens/screen_registry.h"
#include "features/stock/screens/stock_screen.h"
#include "features/stock/screens/suppliers_screen.h"

namespace oravela {

StockScreenInputs stockScreenInputsFromRoute(const RouteState& state)
{
    StockScreenInputs inputs;
    inputs.initialQuery = state.query(QStringLiteral("q"));
    inputs.highlightId = state.query(QStringLiteral("highlight"));
    // Compared as text: a missing value, "0" or "true" leaves the report closed.
    inputs.openReport = state.query(QStringLiteral("relatorio")) == u"1";
    return inputs;
}

void registerStockScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("StockScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new StockScreen(stockScreenInputsFromRoute(r.state), parent);
    });
    registry.add(QStringLiteral("SuppliersScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new SuppliersScreen(r.state.query(QStringLiteral("supplier")), parent);
    });
}

} // namespace oravela
