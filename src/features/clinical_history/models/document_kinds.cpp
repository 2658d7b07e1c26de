/*
 * Holds the fixed list of document kinds and works out what a user may do on each kind's page. The
 * list's order serves both the tabs and the index lookup, so the two cannot drift apart.
 */
#include "features/clinical_history/models/document_kinds.h"

namespace oravela {

const QList<DocumentKindTab>& documentKindTabs()
{
    static const QList<DocumentKindTab> tabs {
        { QStringLiteral("Prescrição"), QStringLiteral("prescricao") },
        { QStringLiteral("Exames"), QStringLiteral("exames") },
        { QStringLiteral("Dieta"), QStringLiteral("dieta") },
        { QStringLiteral("Laudo"), QStringLiteral("laudo") },
        { QStringLiteral("Atestado"), QStringLiteral("atestado") },
        { QStringLiteral("Outros"), QStringLiteral("outros") },
    };
    return tabs;
}

int initialDocumentKindIndex(const std::optional<QString>& kind)
{
    if (!kind)
        return 0;
    const QList<DocumentKindTab>& tabs = documentKindTabs();
    for (int i = 0; i < tabs.size(); ++i) {
        if (tabs[i].kind == *kind)
            return i;
    }
    // An unknown kind lands on the last tab, index 5 of the six, so "outros" has to stay at the
    // end of the list.
    return int(tabs.size()) - 1;
}

DocumentKindRights documentKindRights(const UserMap& user, const QString& kind)
{
    const bool canWrite = hasTenantPermission(user, QStringLiteral("medical_records.write"));
    const bool deleteRecords = canTenantAction(user, QStringLiteral("medical_records"), QStringLiteral("delete"));
    // Every right starts as false. Kinds other than "prescricao" and "exames" match neither branch
    // below and keep both history rights off.
    DocumentKindRights rights;
    rights.canCreate = canWrite || canCreateRecordKind(user, kind);
    rights.canDeleteDocuments = canTenantAction(user, QStringLiteral("documents"), QStringLiteral("delete"));
    if (kind == u"prescricao") {
        rights.canManageHistory = rights.canCreate;
        rights.canDeleteInHistory = deleteRecords;
    } else if (kind == u"exames") {
        // Unlike prescriptions, exams do not reuse canCreate: managing their history takes the
        // record write permission or the right to create exams.
        rights.canManageHistory
            = canWrite || canTenantAction(user, QStringLiteral("medical_records.exams"), QStringLiteral("create"));
        rights.canDeleteInHistory
            = deleteRecords || canTenantAction(user, QStringLiteral("patients.attachments"), QStringLiteral("delete"));
    }
    return rights;
}

} // namespace oravela
