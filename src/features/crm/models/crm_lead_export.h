#pragma once

#include "core/api/crm/crm_api.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

namespace oravela {

struct CrmLeadsQuery;

// The leads spreadsheet: the columns the user picks (the file itself, titles and format, is the service's).

// Column keys with the labels the columns dialog shows, in the order they are listed and sent.
const QList<QPair<QString, QString>>& crmExportColumns();
// The chosen keys sorted as crmExportColumns lists them; the ticking order is lost on purpose.
QStringList crmExportColumnsInOrder(const QSet<QString>& chosen);
// What the export asks for: the page's search and filters without the value range and the sort, and the
// columns only when fewer than all of them were chosen.
CrmLeadExportFilter crmLeadExportFilter(const CrmLeadsQuery& query, const QStringList& columns);
// "leads_05-03-2026" (the extension comes from what the bytes are).
QString crmLeadExportFileName(QDate day);

} // namespace oravela
