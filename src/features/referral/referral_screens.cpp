/*
 * Ties the name "ReferralScreen" to a factory that makes a new screen under the parent given with
 * each request.
 */
#include "features/referral/referral_screens.h"

#include "core/screens/screen_registry.h"
#include "features/referral/screens/referral_screen.h"

namespace oravela {

void registerReferralScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("ReferralScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new ReferralScreen(parent); });
}

} // namespace oravela
