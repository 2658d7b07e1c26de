/*
 * Adds factories to two registries, one for a full screen and two for settings tabs. Registering
 * builds no widget; each factory creates its own, under the parent it is handed, when it is
 * called.
 */
#include "features/agenda_settings/agenda_settings_screens.h"

#include "core/screens/screen_registry.h"
#include "features/agenda_settings/widgets/agenda_professionals_tab.h"
#include "features/agenda_settings/widgets/telemedicine_settings_tab.h"
#include "features/agenda_settings/widgets/temporary_assignments_screen.h"
#include "features/settings/settings_tab_registry.h"

namespace oravela {

void registerAgendaSettingsScreens(ScreenRegistry& registry)
{
    // Unlike the tabs below, this screen is wrapped together with the request's `go`, the one part
    // of the request used here.
    registry.add(QStringLiteral("TemporaryAssignmentsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new TemporaryAssignmentsScreen(parent), r.go);
    });
}

void registerAgendaSettingsTabs(SettingsTabRegistry& tabs)
{
    tabs.add(QStringLiteral("teleconsulta"),
        [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* { return new TelemedicineSettingsTab(parent); });
    tabs.add(QStringLiteral("prof-sem-acesso"), [](const SettingsRouteInputs&, QWidget* parent) -> QWidget* {
        return new AgendaProfessionalsSettingsTab(AgendaProfessionalsSettingsTab::Form::page, parent);
    });
}

} // namespace oravela
