#include "features/payment_account/services/charge_dialog_loader.h"

#include "core/api/patient_charge/patient_charge_api.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/state/provider_scope.h"

#include <exception>

namespace oravela {

namespace {

// One request of the load, waited for without cutting the others short.
template <typename T> QCoro::Task<std::optional<T>> chargeDialogSettled(QCoro::Task<T> task, std::exception_ptr* first)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        if (!*first)
            *first = std::current_exception();
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<ChargeDialogData> fetchChargeDialogData(QString entryId)
{
    const PatientChargeApi& charges = readProvider(patientChargeApiProvider);
    std::exception_ptr failure;
    auto entryCharges = chargeDialogSettled(charges.getFinancialEntryCharges(entryId), &failure);
    auto config
        = chargeDialogSettled(readProvider(patientPaymentSettingsApiProvider).getPatientPaymentConfig(), &failure);
    auto cards = chargeDialogSettled(charges.getFinancialEntryCards(entryId), &failure);
    ChargeDialogData data;
    data.charges = (co_await std::move(entryCharges)).value_or(JsonList());
    data.config = (co_await std::move(config)).value_or(QJsonObject());
    data.cards = (co_await std::move(cards)).value_or(JsonList());
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace oravela
