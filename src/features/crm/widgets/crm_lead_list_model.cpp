#include "features/crm/widgets/crm_lead_list_model.h"

#include "features/crm/crm_format.h"

namespace oravela {

void CrmLeadListModel::setLeads(JsonList leads)
{
    beginResetModel();
    m_leads = std::move(leads);
    m_lines = crmLeadRowLinesOf(m_leads);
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
