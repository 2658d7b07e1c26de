#pragma once

#include "core/api/document/delivery_options.h"
#include "features/clinical_history/models/history_entries.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// How one sending goes: the channel, the address typed for it (none: the one on record) and, for documents
// and prescriptions, the message, the clinic's number and whether to keep the typed address.
struct RecordDelivery
{
    QString channel;
    std::optional<QString> email;
    DeliveryOptions options;
};

// Sends one entry to the patient through its own source; answers what to tell the user. A record entry
// takes neither a message nor a sending number.
QCoro::Task<QString> sendHistoryRecord(HistoryEntry entry, QString patientId, RecordDelivery delivery);

} // namespace oravela
