/*
 * Chains two awaited steps, a fresh read of the entry and the payment dialog, and answers false on
 * each way out before the dialog: an entry without an id, a failed read, or a widget destroyed
 * meanwhile. The entry passed in serves only for its id, as the dialog is given the fetched
 * object.
 */
#include "features/patient_financial/register_financial_payment.h"

#include "core/api/financial/financial_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/financial/financial_entry.h"
#include "features/payments/register_payment_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

QCoro::Task<bool> showRegisterFinancialPaymentDialog(QWidget* context, QJsonObject entry)
{
    const std::optional<QString> id = financialEntryId(entry);
    if (!id)
        co_return false;
    // The widget can be destroyed while the read is suspended. This pointer then turns null,
    // whereas the raw context would dangle, so it is tested after the await on both the failure
    // and the success path.
    const QPointer<QWidget> alive(context);
    QJsonObject current;
    try {
        auto task = readProvider(financialApiProvider).getFinancialEntry(*id);
        auto awaitedCurrent = co_await std::move(task);
        current = std::move(awaitedCurrent);
    } catch (...) {
        // Not an error of the user's: the list stays as it was and the payment can be tried again.
        const std::exception_ptr error = std::current_exception();
        if (alive)
            AppNotice::info(context,
                isRequestFailure(error) ? messageFromError(error, QStringLiteral("Erro ao carregar o recebimento."))
                                        : errorNotice(QStringLiteral("Erro ao carregar o recebimento"), error));
        co_return false;
    }
    if (!alive)
        co_return false;
    auto dialog = showRegisterPaymentDialog(context, current);
    const bool paid = co_await std::move(dialog);
    co_return paid;
}

} // namespace oravela
