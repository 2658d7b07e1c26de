/*
 * Serves the page's leads as a flat list and keeps beside them one summary of lines per lead,
 * matched by row number. Both are replaced together inside a model reset, so a view laying out its
 * rows never meets a summary of the old leads.
 */
#include "features/crm/widgets/crm_lead_list_model.h"

#include "core/async/release_on_thread.h"
#include "features/crm/crm_format.h"

namespace oravela {

// The page's last holder of its leads: thousands take the UI thread milliseconds to free as the page closes.
CrmLeadListModel::~CrmLeadListModel() { releaseOnThread(std::move(m_leads)); }

void CrmLeadListModel::setLeads(JsonRecords leads)
{
    beginResetModel();
    m_leads = std::move(leads);
    m_lines = crmLeadRowLinesOf(m_leads);
    endResetModel();
}

// The row must exist: at() throws on one out of range, and a negative row turns into a huge
// size_t.
const CrmLeadRowLines& CrmLeadListModel::lines(int row) const { return m_lines.at(size_t(row)); }

void CrmLeadListModel::refreshRows()
{
    // With no leads the range would run from row 0 to row -1.
    if (!m_leads.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_leads.size()) - 1));
}

int CrmLeadListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_leads.size()); }

QVariant CrmLeadListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_leads.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != LeadRole)
        return {};
    const QJsonObject lead = m_leads.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return crmLeadName(lead);
    if (role == LeadRole)
        return lead;
    return {};
}

} // namespace oravela

#include "moc_crm_lead_list_model.cpp"
