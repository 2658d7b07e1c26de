/*
 * Declares the function that adds the patient screens to a registry.
 */
#pragma once

namespace oravela {

class ScreenRegistry;

void registerPatientsScreens(ScreenRegistry& registry);

} // namespace oravela
