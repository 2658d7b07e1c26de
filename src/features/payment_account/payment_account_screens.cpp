/*
 * Registers one factory for each payment-account screen under its name; a factory builds the
 * screen from the request and hands it to `navigating` with the request's `go`.
 */
#include "features/payment_account/payment_account_screens.h"

#include "core/screens/screen_registry.h"
#include "features/payment_account/screens/chargebacks_screen.h"
#include "features/payment_account/screens/public_payment_screen.h"
#include "features/payment_account/screens/receipts_screen.h"

namespace oravela {

void registerPaymentAccountScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ChargebacksScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new ChargebacksScreen(parent), r.go); });
    registry.add(QStringLiteral("ReceiptsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        // Without a `charge` in the query the screen gets an empty id, which `openChargesInOrder`
        // treats as no charge to put first.
        return navigating(new ReceiptsScreen(r.state.queryOr(QStringLiteral("charge"), {}), parent), r.go);
    });
    registry.add(QStringLiteral("PublicPaymentScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new PublicPaymentScreen(r.state.param(QStringLiteral("id")), parent), r.go);
    });
}

} // namespace oravela
