#include "features/crm/widgets/crm_lead_list_model.h"

#include "features/crm/crm_format.h"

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

void CrmLeadListModel::setLeads(JsonList leads)
{
    beginResetModel();
    m_leads = std::move(leads);
    m_lines.clear();
    m_lines.reserve(size_t(m_leads.size()));
    for (const QJsonObject& lead : std::as_const(m_leads))
        m_lines.push_back(crmLeadRowLines(lead));
    endResetModel();
}

void CrmLeadListModel::refreshRows()
{
    if (!m_leads.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_leads.size()) - 1));
}

int CrmLeadListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_leads.size()); }

QVariant CrmLeadListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_leads.size())
        return {};
    const QJsonObject& lead = m_leads.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return crmLeadName(lead);
    if (role == LeadRole)
        return lead;
    return {};
}

} // namespace oravela

#include "moc_crm_lead_list_model.cpp"
