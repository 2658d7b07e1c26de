#include "features/treatment_plans/treatment_plans_screens.h"

#include "core/screens/screen_registry.h"
#include "features/treatment_plans/screens/treatment_plan_form_screen.h"

namespace oravela {

void registerTreatmentPlansScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("TreatmentPlanFormScreen"), [](const ScreenRequest& request, QWidget* parent) {
        return new TreatmentPlanFormScreen(planFormInputsFromRoute(request.state), {}, parent);
    });
}

} // namespace oravela
