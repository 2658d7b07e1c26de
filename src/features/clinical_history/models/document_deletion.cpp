#include "features/clinical_history/models/document_deletion.h"

#include "core/time/service_instant.h"

namespace oravela {

bool documentCanStillBeDeleted(const QJsonObject& entry, const QDateTime& now)
{
    const auto created = parseServiceInstant(entry.value(u"created_at"));
    return !created || created->msecsTo(now) < qint64(24) * 60 * 60 * 1000;
}

DocumentDeletion documentDeletionAction(const HistoryEntry& entry, const UserMap& user, const QDateTime& now)
{
    const QString kind = historyEntryKind(entry);
    if (kind != u"document" && kind != u"prescription")
        return DocumentDeletion::none;
    const QString module = kind == u"prescription" ? QStringLiteral("medical_records") : QStringLiteral("documents");
    if (entry.record.contains(u"pending_deletion"))
        return DocumentDeletion::pending;
    if (canTenantAction(user, module, QStringLiteral("delete")) && documentCanStillBeDeleted(entry.record, now))
        return DocumentDeletion::remove;
    if (hasTenantPermission(user, module + QStringLiteral(".write")))
        return DocumentDeletion::request;
    return DocumentDeletion::none;
}

} // namespace oravela
