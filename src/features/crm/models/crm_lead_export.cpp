/*
 * Prepares the leads export: the pickable columns, the chosen keys in their fixed order, the
 * filter to send and the file name. The column list is the one reference for the rest: its order
 * sorts the chosen keys and its size tells a partial choice from a full one.
 */
#include "features/crm/models/crm_lead_export.h"

#include "features/crm/models/crm_leads_query.h"

namespace oravela {

const QList<QPair<QString, QString>>& crmExportColumns()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QList<QPair<QString, QString>> columns {
        { QStringLiteral("name"), QStringLiteral("Nome") },
        { QStringLiteral("phone"), QStringLiteral("Telefone") },
        { QStringLiteral("whatsapp"), QStringLiteral("WhatsApp") },
        { QStringLiteral("email"), QStringLiteral("E-mail") },
        { QStringLiteral("stage"), QStringLiteral("Etapa") },
        { QStringLiteral("tags"), QStringLiteral("Etiquetas") },
        { QStringLiteral("assigned"), QStringLiteral("Responsável") },
        { QStringLiteral("status"), QStringLiteral("Status") },
        { QStringLiteral("source"), QStringLiteral("Origem") },
        { QStringLiteral("value"), QStringLiteral("Valor") },
        { QStringLiteral("created_at"), QStringLiteral("Data de entrada") },
    };
    return columns;
}

QStringList crmExportColumnsInOrder(const QSet<QString>& chosen)
{
    QStringList keys;
    // Walks the list, not the set, since a QSet has no order: ticking email, then name gives name,
    // email. A key that is not in the list is dropped.
    for (const auto& column : crmExportColumns()) {
        if (chosen.contains(column.first))
            keys.append(column.first);
    }
    return keys;
}

CrmLeadExportFilter crmLeadExportFilter(const CrmLeadsQuery& query, const QStringList& columns)
{
    CrmLeadExportFilter filter;
    filter.q = query.searchText();
    filter.stageId = query.stageId;
    filter.status = query.status;
    filter.assignedUserId = query.responsible;
    filter.source = query.source;
    if (query.tagId)
        filter.tags = QStringList { *query.tagId };
    // Only the counts are compared: 10 of the 11 columns are sent, all 11 leave the filter's
    // columns unset. An empty list is also fewer, so it is sent as an empty list.
    if (columns.size() < crmExportColumns().size())
        filter.columns = columns;
    return filter;
}

QString crmLeadExportFileName(QDate day)
{
    return QStringLiteral("leads_") + day.toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace oravela
