/*
 * Puts one reminder-rules widget in two places: registered with the screen registry as a page
 * wrapped for navigation, and returned bare as the embedded settings tab.
 */
#include "features/reminders/reminders_screens.h"

#include "core/screens/screen_registry.h"
#include "features/reminders/screens/appointment_reminders_screen.h"

namespace oravela {

void registerRemindersScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("AppointmentRemindersScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new AppointmentRemindersScreen(false, parent), r.go);
    });
}

QWidget* createReminderRulesTab(QWidget* parent) { return new AppointmentRemindersScreen(true, parent); }

} // namespace oravela
