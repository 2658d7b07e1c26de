#pragma once

#include "features/clinical_history/models/history_entries.h"

#include <QByteArray>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// An entry's PDF as its own source renders it: a prescription, a document or a record.
QCoro::Task<QByteArray> historyRecordPdf(HistoryEntry entry, QString patientId, std::optional<QString> templateId);

} // namespace oravela
