#pragma once

#include "features/clinical_history/models/history_entries.h"

namespace oravela {

// What the WhatsApp chat opened from an entry starts with: the entry's text, except for documents and
// prescriptions, which the patient gets as files and not pasted into a chat.
QString recordWhatsAppMessage(const HistoryEntry& entry);

} // namespace oravela
