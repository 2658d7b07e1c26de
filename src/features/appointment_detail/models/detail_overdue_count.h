#pragma once

#include "core/json/json_read.h"

#include <QDate>

namespace oravela {

// How many of the patient's pending entries are overdue on `today` (the clinic's day): something still
// to pay (or no amount at all) and a due day that reads and lies before today.
int detailOverdueCount(const JsonList& pendingEntries, QDate today);

} // namespace oravela
