#include "features/agenda/agenda_screens.h"

#include "core/routing/route_state.h"
#include "core/screens/screen_registry.h"
#include "features/agenda/screens/agenda_screen.h"

namespace oravela {

void registerAgendaScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("AgendaScreen"), [](const ScreenRequest& r, QWidget* parent) {
        const auto query = [&r](const char* key) { return r.state.query(QString::fromLatin1(key)); };
        AgendaRouteValues route { query("date"), query("status"), query("view"), query("from"), query("to"),
            query("patient"), query("plan"), query("item"), query("appointment_request_id"), query("appointment"),
            query("offer_slot") };
        return navigating(new AgendaScreen(route, parent), r.go);
    });
}

} // namespace oravela
