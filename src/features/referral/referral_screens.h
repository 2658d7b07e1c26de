#pragma once

namespace oravela {

class ScreenRegistry;

// "ReferralScreen": the clinic's referral programme.
void registerReferralScreens(ScreenRegistry& registry);

} // namespace oravela
