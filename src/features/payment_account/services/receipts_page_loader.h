#pragma once

#include "features/payment_account/models/receipts_page_state.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The page's main load: four requests sent at once. Only the account's approval may fail on its own (it then
// reads as empty); any other failure fails the load, after every request has ended.
QCoro::Task<ReceiptsLoad> fetchReceiptsLoad();

} // namespace oravela
