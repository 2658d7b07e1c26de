#pragma once

namespace oravela {

class ScreenRegistry;

// "RoadmapScreen": the product roadmap with votes.
void registerRoadmapScreens(ScreenRegistry& registry);

} // namespace oravela
