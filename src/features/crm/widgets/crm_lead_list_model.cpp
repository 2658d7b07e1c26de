#include "features/crm/widgets/crm_lead_list_model.h"

#include "core/async/release_on_thread.h"
#include "features/crm/crm_format.h"

namespace oravela {

namespace {

// Below this a list is read at once: a thread would cost more than the reading.
constexpr qsizetype crmLeadsReadApart = 1000;

} // namespace

// The page's last holder of its leads: thousands take the UI thread milliseconds to free as the page closes.
CrmLeadListModel::~CrmLeadListModel() { releaseOnThread(std::move(m_leads)); }

void CrmLeadListModel::setLeads(JsonList leads)
{
    beginResetModel();
    m_leads = std::move(leads);
    // A reading still under way is waited for and dropped: its lines are those of the list before.
    m_reading = {};
    if (m_leads.size() < crmLeadsReadApart)
        m_lines = crmLeadRowLinesOf(m_leads);
    else
        m_reading = std::async(std::launch::async, [read = m_leads] { return crmLeadRowLinesOf(read); });
    endResetModel();
}

const CrmLeadRowLines& CrmLeadListModel::lines(int row) const
{
    if (m_reading.valid())
        m_lines = m_reading.get();
    return m_lines.at(size_t(row));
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
