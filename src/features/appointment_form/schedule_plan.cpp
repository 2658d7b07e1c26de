/*
 * Packs the patient, the plan and its optional title into one request for the plan dialog and
 * hands the dialog's answer back unchanged to the awaiting caller.
 */
#include "features/appointment_form/schedule_plan.h"

#include "features/appointment_form/plan/schedule_plan_dialog.h"

namespace oravela {

QCoro::Task<bool> showSchedulePlanDialog(
    QWidget* context, QString patientId, QString planId, std::optional<QString> planTitle)
{
    SchedulePlanRequest request {
        .patientId = std::move(patientId), .planId = std::move(planId), .planTitle = std::move(planTitle)
    };
    auto showing = SchedulePlanDialog::show(context, std::move(request));
    co_return co_await std::move(showing);
}

} // namespace oravela
