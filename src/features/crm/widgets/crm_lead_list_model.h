#pragma once

#include "core/json/json_read.h"
#include "features/crm/models/crm_lead_row_lines.h"

#include <QAbstractListModel>

#include <vector>

namespace oravela {

// The leads of the page as list rows: the name as the display text, the whole lead under LeadRole, made when its
// row is first read. Each row's lines are read in place once when the leads arrive, since the list asks every
// row's height on each layout.
class CrmLeadListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int LeadRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;
    ~CrmLeadListModel() override;

    void setLeads(JsonRecords leads);
    QJsonObject lead(int row) const { return m_leads.at(row); }
    const CrmLeadRowLines& lines(int row) const;
    // Tells the view every row changed, which lays them out again (their heights moved).
    void refreshRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    JsonRecords m_leads;
    std::vector<CrmLeadRowLines> m_lines;
};

} // namespace oravela
