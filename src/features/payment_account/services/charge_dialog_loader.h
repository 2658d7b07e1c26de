#pragma once

#include "features/payment_account/models/charge_patient_state.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The entry's charges, the payment configuration and the patient's saved cards, asked together; the first
// failure fails the whole load once all three have answered.
QCoro::Task<ChargeDialogData> fetchChargeDialogData(QString entryId);

} // namespace oravela
