/*
 * Runs the two saves as coroutines that report back through the shared outcome. It is written only
 * after the awaited call has returned, so a failed save leaves it as it was. The arguments are
 * taken by value because they must last across the suspension, and notify is checked afterwards
 * because the dialog may be gone by then.
 */
#include "features/revenue/widgets/revenue_save_steps.h"

#include "core/widgets/notices/app_notice.h"
#include "features/revenue/services/revenue_budget_saver.h"

namespace oravela {

QCoro::Task<> saveRevenue(
    QPointer<QWidget> notify, QString patientId, QJsonObject payload, std::shared_ptr<RevenueOutcome> outcome)
{
    QCoro::Task<RevenueSaveResult> saving = createApprovedRevenue(patientId, payload);
    const RevenueSaveResult result = co_await std::move(saving);
    *outcome = result.approved ? RevenueOutcome::created : RevenueOutcome::createdUnapproved;
    if (result.problem && notify)
        AppNotice::info(notify, *result.problem);
}

QCoro::Task<> saveRevenueDraft(
    QPointer<QWidget> notify, QString patientId, QJsonObject payload, std::shared_ptr<RevenueOutcome> outcome)
{
    QCoro::Task<> saving = createRevenueDraft(patientId, payload);
    co_await std::move(saving);
    *outcome = RevenueOutcome::draftSaved;
    if (notify)
        AppNotice::info(notify, QStringLiteral("Rascunho salvo com sucesso!"));
}

} // namespace oravela
