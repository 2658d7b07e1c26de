#pragma once

namespace oravela {

class ScreenRegistry;

// "AcademyScreen" (the tracks) and "AcademyTrackScreen" (one track's lessons).
void registerAcademyScreens(ScreenRegistry& registry);

} // namespace oravela
