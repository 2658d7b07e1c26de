/*
 * Sends three requests for one financial entry at once and joins their answers into a
 * ChargeDialogData. Each goes through settledRequest, which turns a failure into an empty optional
 * and keeps the first exception in a variable the three share.
 */
#include "features/payment_account/services/charge_dialog_loader.h"

#include "core/api/patient_charge/patient_charge_api.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/state/provider_scope.h"
#include "features/payment_account/services/settled_request.h"

#include <exception>

namespace oravela {

QCoro::Task<ChargeDialogData> fetchChargeDialogData(QString entryId)
{
    const PatientChargeApi& charges = readProvider(patientChargeApiProvider);
    std::exception_ptr failure;
    auto entryCharges = settledRequest(charges.getFinancialEntryCharges(entryId), &failure);
    auto config = settledRequest(readProvider(patientPaymentSettingsApiProvider).getPatientPaymentConfig(), &failure);
    auto cards = settledRequest(charges.getFinancialEntryCards(entryId), &failure);
    ChargeDialogData data;
    // An empty list or object stands in for a failed answer just long enough to reach the check
    // below, which throws before such data can be returned.
    data.charges = (co_await std::move(entryCharges)).value_or(JsonList());
    data.config = (co_await std::move(config)).value_or(QJsonObject());
    data.cards = (co_await std::move(cards)).value_or(JsonList());
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace oravela
