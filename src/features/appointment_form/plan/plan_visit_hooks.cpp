/*
 * Adapts the money panel to the PlanVisitHooks bundle, so plan code can read and change the
 * visit's further activities without handling the panel itself. The reading hooks rebuild their
 * lists from the panel's state at each call, and the writing hooks forward straight to it.
 */
#include "features/appointment_form/plan/plan_visit_hooks.h"

#include "features/appointment_form/money/widgets/additional_services_section.h"
#include "features/appointment_form/money/widgets/appointment_money_panel.h"

namespace oravela {

// The lambdas hold the panel by reference, so it must outlive every copy of the returned hooks.
PlanVisitHooks planVisitHooks(AppointmentMoneyPanel& money)
{
    return PlanVisitHooks {
        .activityItemIds =
            [&money] {
                QStringList ids;
                for (const AdditionalService& row : money.state().additional) {
                    // Rows added without a plan carry no item id and are left out here; `rows`
                    // below lists them too.
                    if (row.planItemId)
                        ids.append(*row.planItemId);
                }
                return ids;
            },
        .addActivity = [&money](const PlanLinkedActivity& activity) { money.addPlanActivity(activity); },
        .removeActivity = [&money](const QString& planItemId) { money.removePlanActivity(planItemId); },
        .removeAllActivities = [&money] { money.removePlanActivities(); },
        .bumpSupply = [&money](const SupplyEntry& supply, double delta) { money.bumpPlanSupply(supply, delta); },
        .rows =
            [&money] {
                QList<PlanVisitRow> rows;
                for (const AdditionalService& row : money.state().additional)
                    rows.append({ row.key, row.procedureId, row.planItemId, row.label });
                return rows;
            },
        .linkRow
        = [&money](const CoveredAdditional& entry) { money.linkPlanRow(entry.key, entry.planId, entry.itemId); },
        .watchRows =
            [&money](QObject* context, std::function<void()> changed) {
                // Without a section nothing is connected and `changed` is never called. The
                // connection ends when `context` or the section is destroyed.
                if (money.section())
                    QObject::connect(
                        money.section(), &AdditionalServicesSection::durationsChanged, context, std::move(changed));
            },
    };
}

} // namespace oravela
