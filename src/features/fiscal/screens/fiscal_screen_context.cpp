#include "features/fiscal/screens/fiscal_screen_context.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/diagnostics/unexpected_error.h"
#include "core/widgets/notices/app_notice.h"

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
        notify(ErrorTexts::unconfirmed);
        if (isAlive() && reload)
            reload();
        return;
    }
    bool refused = false;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
        refused = true;
    } catch (...) {
    }
    notify(messageFromError(error, fallback));
    if (!refused)
        reportUnexpectedError(error);
}

QCoro::Task<std::optional<QJsonObject>> fiscalRequest(
    FiscalScreenContext context, QCoro::Task<QJsonObject> call, QString fallback)
{
    try {
        QJsonObject answer = co_await std::move(call);
        co_return answer;
    } catch (...) {
        context.notifyFailure(std::current_exception(), fallback);
    }
    co_return std::nullopt;
}

QCoro::Task<QJsonObject> fiscalWithoutAnswer(QCoro::Task<> call)
{
    co_await std::move(call);
    co_return QJsonObject {};
}

} // namespace oravela
