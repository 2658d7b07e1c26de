#pragma once

#include "core/navigation/permissions.h"
#include "features/clinical_history/models/history_entries.h"

#include <QDateTime>

namespace oravela {

// What a document or prescription of the history offers about its deletion.
enum class DocumentDeletion { none, pending, remove, request };

DocumentDeletion documentDeletionAction(const HistoryEntry& entry, const UserMap& user, const QDateTime& now);

} // namespace oravela
