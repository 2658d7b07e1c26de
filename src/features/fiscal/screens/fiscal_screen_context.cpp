/*
 * Tells the user how a fiscal action went and carries one write from its start to its outcome.
 * fiscalWrite registers the ask, starts the request, awaits it, closes the ask and hands a failure
 * to notifyFailure, so its caller gets either an answer or nothing, with the failure already told.
 * Notices go through a guarded page pointer, because the page can close while a request travels.
 */
#include "features/fiscal/screens/fiscal_screen_context.h"

#include "core/api/request_failure.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/widgets/notices/app_notice.h"
#include "features/fiscal/screens/fiscal_action_writes.h"

namespace oravela {

void FiscalScreenContext::notify(const QString& text) const
{
    if (page)
        AppNotice::info(page, text);
}

void FiscalScreenContext::notifyFailure(std::exception_ptr error, const QString& fallback) const
{
    if (isOutcomeUnknown(error)) {
        // The write may have been done: say so, and show what the service now holds.
        notify(unconfirmedSaveText(error));
        if (isAlive() && reload)
            reload();
        return;
    }
    bool refused = false;
    try {
        // An exception_ptr shows its type only when rethrown. It must hold an exception:
        // rethrowing a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        refused = true;
    } catch (...) {
    }
    notify(messageFromError(error, fallback));
    if (!refused)
        reportUnexpectedError(error);
}

QCoro::Task<std::optional<QJsonObject>> fiscalWrite(FiscalScreenContext context,
    std::shared_ptr<FiscalActionWrites> writes, QStringList ask, std::function<QCoro::Task<QJsonObject>()> send,
    QString fallback)
{
    const std::optional<WriteAction> action = writes->begin(ask);
    if (!action)
        co_return std::nullopt;
    std::optional<QCoro::Task<QJsonObject>> sending;
    {
        // The guard covers only the call that starts the request. It is gone before the co_await,
        // so it does not span the suspension, when other code runs on this thread.
        const WriteActionGuard keys(*action);
        sending.emplace(send());
    }
    std::exception_ptr error;
    try {
        QJsonObject answer = co_await std::move(*sending);
        writes->finish(ask, *action, nullptr);
        co_return answer;
    } catch (...) {
        error = std::current_exception();
    }
    writes->finish(ask, *action, error);
    context.notifyFailure(error, fallback);
    co_return std::nullopt;
}

QCoro::Task<QJsonObject> fiscalWithoutAnswer(QCoro::Task<> call)
{
    co_await std::move(call);
    // An empty object rather than none: fiscalWrite's caller reads none as "not done".
    co_return QJsonObject {};
}

} // namespace oravela
