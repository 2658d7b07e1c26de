#pragma once

namespace oravela {

class ScreenRegistry;

void registerPatientRecordScreens(ScreenRegistry& registry);

} // namespace oravela
