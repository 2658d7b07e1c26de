#include "features/agenda_settings/agenda_settings_screens.h"

#include "core/screens/screen_registry.h"
#include "features/agenda_settings/widgets/temporary_assignments_screen.h"

namespace oravela {

void registerAgendaSettingsScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TemporaryAssignmentsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new TemporaryAssignmentsScreen(parent), r.go);
    });
}

} // namespace oravela
