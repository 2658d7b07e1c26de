/*
 * Holds the waiting steps that money dialogs share: sending an outflow, reading data and asking a
 * yes-or-no question. Sending passes failures on to its caller, while reading turns them into a
 * notice and an empty result.
 */
#include "features/payment_account/widgets/money_dialog_flow.h"

#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"

namespace oravela {

QCoro::Task<> sendOutflow(OutflowSend send)
{
    std::optional<QJsonObject> answer;
    try {
        auto sending = withOutflowCode(send.dialog, send.call, send.attempt);
        auto awaitedAnswer = co_await std::move(sending);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The caller's own test decides whether the money may have left; without one, an unknown
        // outcome counts as such. The callback runs before the rethrow, so it comes ahead of the
        // caller's error handling.
        const bool mayHaveLeft = send.mayHaveLeft ? send.mayHaveLeft(failure) : isOutcomeUnknown(failure);
        if (mayHaveLeft && send.onUnconfirmed)
            send.onUnconfirmed();
        throw;
    }
    // No answer without an exception means nothing was completed, and it is reported as a
    // cancelled save instead of a success.
    if (!answer)
        throw SaveCancelled();
    const QString message = readText(*answer, u"message");
    if (send.noticeContext)
        AppNotice::info(send.noticeContext, message.isEmpty() ? send.done : message);
}

QCoro::Task<std::optional<QJsonObject>> readForMoneyDialog(
    QPointer<QWidget> dialog, QCoro::Task<QJsonObject> request, QString fallback)
{
    try {
        QJsonObject answer = co_await std::move(request);
        // An answer that arrives after the dialog is gone is dropped, and a failure then is silent
        // too.
        co_return dialog ? std::optional(std::move(answer)) : std::nullopt;
    } catch (...) {
        if (dialog)
            AppNotice::info(dialog, messageFromError(std::current_exception(), fallback));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> moneyDialogAnswer(AppDialog* dialog, QString answerKey)
{
    auto running = runAppDialog(dialog, answerKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // Empty means the dialog gave no answer, which callers can tell apart from an explicit false.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toBool();
}

} // namespace oravela
