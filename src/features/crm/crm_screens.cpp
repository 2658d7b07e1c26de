/*
 * Gives the screen registry one factory for each CRM page, stored under a text name. No page is
 * built here: a factory creates its widget under the given parent when it runs. It takes from the
 * request only what its page needs, such as a query value, the route's pattern or the go callback.
 */
#include "features/crm/crm_screens.h"

#include "core/screens/screen_registry.h"
#include "features/crm/screens/crm_custom_funnel_board.h"
#include "features/crm/screens/crm_dashboard_screen.h"
#include "features/crm/screens/crm_funnel_hub.h"
#include "features/crm/screens/crm_funnel_screen.h"
#include "features/crm/screens/crm_leads_screen.h"
#include "features/crm/screens/crm_message_templates_screen.h"
#include "features/crm/screens/crm_meta_leads_screen.h"
#include "features/crm/screens/crm_patient_leads_screen.h"
#include "features/crm/screens/patient_funnel_screen.h"

namespace oravela {

// The factories capture nothing, so they can safely outlive this call.
void registerCrmScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("CrmLeadsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new CrmLeadsScreen(r.state.query(QStringLiteral("lead")), parent);
    });
    registry.add(QStringLiteral("CrmDashboardScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new CrmDashboardScreen(parent); });
    registry.add(QStringLiteral("CrmMessageTemplatesScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new CrmMessageTemplatesScreen(parent); });
    registry.add(QStringLiteral("CrmPatientLeadsScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new CrmPatientLeadsScreen(parent); });
    registry.add(QStringLiteral("CrmMetaLeadsScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new CrmMetaLeadsScreen(parent); });
    // Both funnel routes show the hub of their kind around the clinic's built-in board of that kind.
    registry.add(QStringLiteral("CrmFunnelHub"), [](const ScreenRequest& r, QWidget* parent) {
        // One name serves both funnel routes, so the pattern picks the kind. The hub receives a
        // function that makes the board, not a finished board, and whoever calls it supplies the
        // board's parent.
        if (r.route.pattern == u"/crm/funil-paciente")
            return navigating(
                new CrmFunnelHub(
                    QStringLiteral("patient"), [](QWidget* in) { return new PatientFunnelScreen(in); }, parent),
                r.go);
        // Any pattern other than the patient one ends here, with the lead funnel.
        return navigating(new CrmFunnelHub(
                              QStringLiteral("lead"), [](QWidget* in) { return new CrmFunnelScreen(in); }, parent),
            r.go);
    });
}

} // namespace oravela
