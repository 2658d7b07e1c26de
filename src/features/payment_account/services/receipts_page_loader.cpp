/*
 * Gathers the receipts page's main data by starting four requests before awaiting the first.
 * Balance, upcoming money and transfers share one failure slot, while the account status goes
 * through a wrapper that swallows its errors.
 */
#include "features/payment_account/services/receipts_page_loader.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/state/provider_scope.h"
#include "features/payment_account/services/settled_request.h"

#include <exception>

namespace oravela {

namespace {

// The optional status: any failure reads as no status.
QCoro::Task<QJsonObject> receiptsAccountStatus(QCoro::Task<QJsonObject> asking)
{
    try {
        co_return co_await std::move(asking);
    } catch (...) {
        co_return QJsonObject();
    }
}

} // namespace

QCoro::Task<ReceiptsLoad> fetchReceiptsLoad()
{
    const PaymentAccountApi& account = readProvider(paymentAccountApiProvider);
    std::exception_ptr failure;
    auto balance = settledRequest(account.getPatientPaymentBalance(), &failure);
    auto upcoming = settledRequest(account.getPatientPaymentUpcoming(), &failure);
    auto transfers = settledRequest(account.getPatientPaymentTransfers(0), &failure);
    auto status = receiptsAccountStatus(account.getAsaasAccountStatus());
    const std::optional<qint64> balanceCents = co_await std::move(balance);
    const std::optional<QJsonObject> upcomingAnswer = co_await std::move(upcoming);
    std::optional<ObjectWithRecords> transfersPage = co_await std::move(transfers);
    const QJsonObject accountStatus = co_await std::move(status);
    // This check must stay after the four awaits, since running requests hold a pointer to the
    // local `failure`, and before the dereferences below: settledRequest gives an empty optional
    // only when a failure was recorded, so past this point all three hold values.
    if (failure)
        std::rethrow_exception(failure);
    co_return ReceiptsLoad { *balanceCents, *upcomingAnswer, std::move(*transfersPage), accountStatus };
}

} // namespace oravela
