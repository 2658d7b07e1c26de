#pragma once

namespace oravela {

class ScreenRegistry;

// "TemporaryAssignmentsScreen" ("/agenda/substituicoes").
void registerAgendaSettingsScreens(ScreenRegistry& registry);

} // namespace oravela
