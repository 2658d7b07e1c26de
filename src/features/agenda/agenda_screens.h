#pragma once

namespace oravela {

class ScreenRegistry;

void registerAgendaScreens(ScreenRegistry& registry);

} // namespace oravela
