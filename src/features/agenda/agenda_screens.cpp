/*
 * Registers factories for three screens, each run when the registry is asked for that screen. The
 * agenda factory reads its route values from the request's query and wires in whichever host
 * dialogs were given; the kiosk and call panel ones only pass a fixed duration.
 */
#include "features/agenda/agenda_screens.h"

#include "core/routing/route_state.h"
#include "core/screens/screen_registry.h"
#include "features/agenda/call_panel/call_panel_screen.h"
#include "features/agenda/kiosk/checkin_kiosk_screen.h"
#include "features/agenda/screens/agenda_screen.h"

#include <chrono>

namespace oravela {

void registerAgendaScreens(ScreenRegistry& registry, AgendaDialogHosts hosts)
{
    // Captures `hosts` by value, because the factory runs after this function has returned and its
    // parameter is gone.
    registry.add(QStringLiteral("AgendaScreen"), [hosts](const ScreenRequest& r, QWidget* parent) {
        const auto query = [&r](const char* key) { return r.state.query(QString::fromLatin1(key)); };
        // Filled by position, so the order of these queries has to match the field order of
        // AgendaRouteValues.
        AgendaRouteValues route { query("date"), query("status"), query("view"), query("from"), query("to"),
            query("patient"), query("plan"), query("item"), query("appointment_request_id"), query("appointment"),
            query("offer_slot") };
        auto* screen = new AgendaScreen(route, parent);
        screen->setHostedDialogs(bool(hosts.openReport), false);
        if (hosts.openReport) {
            // The screen is also the connection's context, so the connection ends with it.
            QObject::connect(screen, &AgendaScreen::reportRequested, screen,
                [screen, open = hosts.openReport](const QDate& day, int tab) { open(screen, day, tab); });
        }
        if (hosts.settings)
            screen->hostSettings(hosts.settings);
        return navigating(screen, r.go);
    });
    registry.add(QStringLiteral("CheckinKioskScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new CheckinKioskScreen(std::chrono::seconds(8), parent), r.go);
    });
    registry.add(QStringLiteral("CallPanelScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new CallPanelScreen(std::chrono::seconds(4), parent), r.go);
    });
}

} // namespace oravela
