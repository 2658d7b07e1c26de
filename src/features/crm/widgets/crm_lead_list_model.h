#pragma once

#include "core/json/json_read.h"
#include "features/crm/models/crm_lead_row_lines.h"

#include <QAbstractListModel>

#include <future>
#include <vector>

namespace oravela {

// The leads of the page as list rows: the name as the display text, the whole lead under LeadRole. Each row's
// lines are read once when the leads arrive, since the list asks every row's height on each layout; a long list
// is read on other threads while the page redraws around it, and the first height asked waits for them.
class CrmLeadListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int LeadRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    ~CrmLeadListModel() override;

    void setLeads(JsonList leads);
    const JsonList& leads() const { return m_leads; }
    const QJsonObject& lead(int row) const { return m_leads.at(row); }
    const CrmLeadRowLines& lines(int row) const;
    // Tells the view every row changed, which lays them out again (their heights moved).
    void refreshRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    JsonList m_leads;
    mutable std::vector<CrmLeadRowLines> m_lines;
    mutable std::future<std::vector<CrmLeadRowLines>> m_reading;
};

} // namespace oravela
