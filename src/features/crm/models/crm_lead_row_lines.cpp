#include "features/crm/models/crm_lead_row_lines.h"

#include "features/crm/models/crm_rows_in_pieces.h"

namespace oravela {

namespace {

bool crmHasText(const QJsonObject& lead, QStringView key) { return !readText(lead, key).trimmed().isEmpty(); }

} // namespace

CrmLeadRowLines crmLeadRowLines(const QJsonObject& lead)
{
    return CrmLeadRowLines { .email = crmHasText(lead, u"email"),
        .phone = crmHasText(lead, u"phone"),
        .origin = crmHasText(lead, u"source"),
        .responsible = lead.value(u"assigned_user").isObject(),
        .tags = !lead.value(u"tags").toArray().isEmpty(),
        .conversation = lead.value(u"conversation").isObject() };
}

std::vector<CrmLeadRowLines> crmLeadRowLinesOf(const JsonList& leads)
{
    return crmReadRowsInPieces<CrmLeadRowLines>(leads, crmLeadRowLines);
}

} // namespace oravela
