#pragma once

namespace oravela {

class ScreenRegistry;

// "PlatformAdminScreen": the staff's console of client clinics.
void registerPlatformAdminScreens(ScreenRegistry& registry);

} // namespace oravela
