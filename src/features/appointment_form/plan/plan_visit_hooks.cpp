#include "features/appointment_form/plan/plan_visit_hooks.h"

#include "features/appointment_form/money/widgets/appointment_money_panel.h"

#include <algorithm>

namespace oravela {

PlanVisitHooks planVisitHooks(AppointmentMoneyPanel& money)
{
    return PlanVisitHooks {
        .activityItemIds =
            [&money] {
                QStringList ids;
                for (const AdditionalService& row : money.state().additional) {
                    if (row.planItemId)
                        ids.append(*row.planItemId);
                }
                return ids;
            },
        .addActivity = [&money](const PlanLinkedActivity& activity) { money.addPlanActivity(activity); },
        .removeActivity = [&money](const QString& planItemId) { money.removePlanActivity(planItemId); },
        .removeAllActivities = [&money] { money.removePlanActivities(); },
        .bumpSupply = [&money](const SupplyEntry& supply, double delta) { money.bumpPlanSupply(supply, delta); },
    };
}

} // namespace oravela
