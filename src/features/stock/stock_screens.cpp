#include "features/stock/stock_screens.h"

#include "core/screens/screen_registry.h"
#include "features/stock/screens/stock_screen.h"
#include "features/stock/screens/suppliers_screen.h"

namespace oravela {

void registerStockScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("StockScreen"), [](const ScreenRequest& r, QWidget* parent) {
        StockScreenInputs inputs;
        inputs.initialQuery = r.state.query(QStringLiteral("q"));
        inputs.highlightId = r.state.query(QStringLiteral("highlight"));
        inputs.openReport = r.state.query(QStringLiteral("relatorio")).has_value();
        return new StockScreen(inputs, parent);
    });
    registry.add(QStringLiteral("SuppliersScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new SuppliersScreen(r.state.query(QStringLiteral("supplier")), parent);
    });
}

} // namespace oravela
