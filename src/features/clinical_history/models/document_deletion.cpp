/*
 * Picks the single deletion action a history entry offers, and the order of the tests decides it.
 * Forms and plain records offer none, and a pending request comes before any right of the user.
 */
#include "features/clinical_history/models/document_deletion.h"

#include "core/json/json_read.h"
#include "features/patient_documents/document_deletion_requests.h"

namespace oravela {

DocumentDeletion documentDeletionAction(const HistoryEntry& entry, const UserMap& user, const QDateTime& now)
{
    const QString kind = historyEntryKind(entry);
    if (kind != u"document" && kind != u"prescription")
        return DocumentDeletion::none;
    const QString module = kind == u"prescription" ? QStringLiteral("medical_records") : QStringLiteral("documents");
    if (entry.record.contains(u"pending_deletion"))
        return DocumentDeletion::pending;
    // The history judges by age alone: a document's status plays no part here.
    if (canTenantAction(user, module, QStringLiteral("delete"))
        && canStillDelete(entry.record.value(u"created_at"), std::nullopt, now))
        return DocumentDeletion::remove;
    // Users with the delete right also get here once the entry is too old to remove, and then need
    // the write permission to ask for deletion.
    if (hasTenantPermission(user, module + QStringLiteral(".write")))
        return DocumentDeletion::request;
    return DocumentDeletion::none;
}

} // namespace oravela
