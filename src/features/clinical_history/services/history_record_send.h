#pragma once

#include "features/clinical_history/models/history_entries.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// Sends one entry to the patient through its own source ("whatsapp" or "email"); answers what to tell
// the user.
QCoro::Task<QString> sendHistoryRecord(HistoryEntry entry, QString patientId, QString channel);

} // namespace oravela
