#pragma once

namespace oravela {

class ScreenRegistry;

// "PharmacyDispenseScreen": the public dispensing page of "/farmacia/dispensar/:token".
void registerPrescriptionsScreens(ScreenRegistry& registry);

} // namespace oravela
