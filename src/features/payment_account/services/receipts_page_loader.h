#pragma once

#include "features/payment_account/models/receipts_page_state.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The balance, the upcoming receipts, the first page of transfers and the account status, asked together.
// The status may fail alone (it reads as empty); a failure of any other fails the load once all have ended.
QCoro::Task<ReceiptsLoad> fetchReceiptsLoad();

} // namespace oravela
