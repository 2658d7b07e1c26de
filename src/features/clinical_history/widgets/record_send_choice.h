#pragma once

#include "features/clinical_history/services/history_record_send.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

using RecordSender = std::function<QCoro::Task<>(RecordDelivery)>;

// Asks how an entry goes to the patient. A document or a prescription goes through the channel picker
// (WhatsApp or e-mail, the message with its variables, the clinic's number, an address typed for this
// sending), which runs `send` inside itself and closes once it succeeded; a record entry asks only the
// channel, and an address when the patient has none on record, and leaves the sending to the caller.
// None when the user gave up or the view went away.
QCoro::Task<std::optional<RecordDelivery>> askRecordDelivery(
    QWidget* context, HistoryEntry entry, QJsonObject patient, RecordSender send);

} // namespace oravela
