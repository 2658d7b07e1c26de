#pragma once

namespace oravela {

class ScreenRegistry;

// "ProfileScreen" at "/meu-perfil", and at "/perfil/:id" when the id is not a whole number; a member's
// profile (a whole-number id) is not built yet and shows the module placeholder.
void registerProfileScreens(ScreenRegistry& registry);

} // namespace oravela
