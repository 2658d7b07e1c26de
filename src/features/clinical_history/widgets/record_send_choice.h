#pragma once

#include "features/clinical_history/services/history_record_send.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Asks how an entry goes to the patient. A document or a prescription goes through the channel picker
// (WhatsApp or e-mail, the message with its variables, the clinic's number, an address typed for this
// sending); a record entry asks only the channel, and an address when the patient has none on record.
// None when the user gave up or the view went away.
QCoro::Task<std::optional<RecordDelivery>> askRecordDelivery(QWidget* context, HistoryEntry entry, QJsonObject patient);

} // namespace oravela
