#include "features/crm/crm_screens.h"

#include "core/screens/screen_registry.h"
#include "features/crm/screens/crm_funnel_screen.h"
#include "features/crm/screens/crm_leads_screen.h"
#include "features/crm/screens/patient_funnel_screen.h"

namespace oravela {

void registerCrmScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("CrmLeadsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new CrmLeadsScreen(r.state.query(QStringLiteral("lead")), parent);
    });
    registry.add(QStringLiteral("CrmFunnelScreen"),
        [](const ScreenRequest& r, QWidget* parent) { return navigating(new CrmFunnelScreen(parent), r.go); });
    registry.add(QStringLiteral("PatientFunnelScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new PatientFunnelScreen(parent); });
}

} // namespace oravela
