#include "features/treatment_plans/treatment_plan_approval.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/api/write_action.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "features/treatment_plans/widgets/treatment_plan_payments_dialog.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace oravela {

namespace {

// The refusal body of an approval without payments; none for any other failure.
std::optional<QJsonObject> paymentsMissing(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QJsonObject body = failure.body().toObject();
        if (failure.body().isObject() && readText(body, u"code") == u"payments_missing")
            return body;
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<bool> approvePlanFillingPayments(QWidget* context, QString planId, QStringList linkAppointmentIds)
{
    const QPointer<QWidget> alive(context);
    const TreatmentPlanApi& plans = readProvider(treatmentPlanApiProvider);
    // The dialog is a wait of its own: the writes after it go back into this try, so a retry keeps their keys.
    // The second approval is the first one sent again (a refusal is not kept under its key), so it takes the
    // first one's key: a retry after its answer was lost meets it at once instead of approving twice.
    WriteActionSlot& slot = readProvider(writeActionSlotProvider);
    const std::shared_ptr<WriteAttempt> attempt = slot.currentAttempt();
    const std::shared_ptr<WriteAttempt> beforeApproval
        = attempt ? std::make_shared<WriteAttempt>(*attempt) : std::shared_ptr<WriteAttempt>();
    std::exception_ptr refused;
    try {
        auto approving = plans.approveTreatmentPlan(planId, linkAppointmentIds);
        co_await std::move(approving);
        co_return true;
    } catch (...) {
        refused = std::current_exception();
    }
    const std::optional<QJsonObject> refusal = paymentsMissing(refused);
    if (!refusal || !alive)
        std::rethrow_exception(refused);
    auto reading = plans.getTreatmentPlan(planId);
    const QJsonObject plan = co_await std::move(reading);
    JsonList accounts;
    try {
        auto asking = readProvider(financialRegisterApiProvider).getBankAccounts(true);
        auto awaitedAccounts = co_await std::move(asking);
        accounts = std::move(awaitedAccounts);
    } catch (...) {
        // The dialog opens without accounts.
    }
    if (!alive)
        co_return false;
    const QJsonValue sold = refusal->value(u"sold_cents");
    const std::optional<qint64> total = sold.isUndefined() || sold.isNull() ? std::nullopt : jsonWholePart(sold);
    auto dialog = showTreatmentPlanPaymentsDialog(alive.data(),
        { .initialPayments = readList(plan, u"payments"),
            .bankAccounts = accounts,
            .planTotalCents = total,
            .approving = true });
    const std::optional<JsonList> payments = co_await std::move(dialog);
    if (!payments)
        co_return false;
    std::optional<QCoro::Task<QJsonObject>> storing;
    {
        const WriteActionGuard keys(slot, attempt);
        storing.emplace(plans.syncTreatmentPlanPayments(planId, *payments));
    }
    co_await std::move(*storing);
    std::optional<QCoro::Task<QJsonObject>> again;
    {
        const WriteActionGuard keys(slot, beforeApproval);
        again.emplace(plans.approveTreatmentPlan(planId, linkAppointmentIds));
    }
    co_await std::move(*again);
    co_return true;
}

} // namespace oravela
