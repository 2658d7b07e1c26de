/*
 * Builds the page registered as "PharmacyDispenseScreen", giving it the "token" parameter of the
 * requested state, and ties it to the request's go through navigating.
 */
#include "features/prescriptions/prescriptions_screens.h"

#include "core/screens/screen_registry.h"
#include "features/prescriptions/screens/pharmacy_dispense_screen.h"

namespace oravela {

void registerPrescriptionsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("PharmacyDispenseScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new PharmacyDispenseScreen(r.state.param(QStringLiteral("token")), parent), r.go);
    });
}

} // namespace oravela
