/*
 * Registers the factory that turns a "FinancialScreen" request into a page, with its route filled
 * from the query.
 */
#include "features/financial/financial_screens.h"

#include "core/screens/screen_registry.h"
#include "features/financial/screens/financial_screen.h"

namespace oravela {

void registerFinancialScreens(ScreenRegistry& registry, FinancialPaymentHooks hooks, FinancialInsuranceHooks insurance)
{
    // The hooks are captured by value because the registry keeps this factory and runs it after
    // this call has returned.
    registry.add(QStringLiteral("FinancialScreen"), [hooks, insurance](const ScreenRequest& request, QWidget* parent) {
        FinancialPageRoute route;
        route.status = request.state.query(QStringLiteral("status"));
        route.type = request.state.query(QStringLiteral("type"));
        route.month = request.state.query(QStringLiteral("month"));
        route.entry = request.state.query(QStringLiteral("entry"));
        route.relatorio = request.state.query(QStringLiteral("relatorio"));
        return new FinancialScreen(route, hooks, parent, insurance);
    });
}

} // namespace oravela
