#include "features/crm/crm_screens.h"

#include "core/screens/screen_registry.h"
#include "features/crm/screens/crm_dashboard_screen.h"
#include "features/crm/screens/crm_funnel_screen.h"
#include "features/crm/screens/crm_leads_screen.h"
#include "features/crm/screens/crm_message_templates_screen.h"
#include "features/crm/screens/crm_meta_leads_screen.h"
#include "features/crm/screens/crm_patient_leads_screen.h"
#include "features/crm/screens/patient_funnel_screen.h"

namespace oravela {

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
    registry.add(QStringLiteral("CrmFunnelScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new CrmFunnelScreen(parent), r.go); });
    registry.add(QStringLiteral("PatientFunnelScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new PatientFunnelScreen(parent); });
}

} // namespace oravela
