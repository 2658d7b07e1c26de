#pragma once

namespace oravela {

class ScreenRegistry;
class SettingsTabRegistry;

// "TemporaryAssignmentsScreen" ("/agenda/substituicoes").
void registerAgendaSettingsScreens(ScreenRegistry& registry);
// The settings page's "teleconsulta" and "prof-sem-acesso" tabs.
void registerAgendaSettingsTabs(SettingsTabRegistry& tabs);

} // namespace oravela
