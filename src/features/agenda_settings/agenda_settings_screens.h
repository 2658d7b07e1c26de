#pragma once

namespace oravela {

class ScreenRegistry;
class SettingsTabRegistry;

// "TemporaryAssignmentsScreen" ("/agenda/substituicoes").
void registerAgendaSettingsScreens(ScreenRegistry& registry);
// The settings page's "teleconsulta" tab.
void registerAgendaSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
