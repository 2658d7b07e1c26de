#pragma once

namespace oravela {

class ScreenRegistry;

// "ProfileScreen": the member page at "/perfil/:id" for a whole-number id, else the own profile
// ("/meu-perfil", and "/perfil/:id" with any other id).
void registerProfileScreens(ScreenRegistry& registry);

} // namespace oravela
