#pragma once

#include "core/json/json_read.h"

#include <QAbstractListModel>

namespace oravela {

// The leads of the page as list rows: the name as the display text, the whole lead under LeadRole.
class CrmLeadListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int LeadRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    void setLeads(JsonList leads);
    const JsonList& leads() const { return m_leads; }
    const QJsonObject& lead(int row) const { return m_leads.at(row); }
    // Repaints every row (the ticks or the busy state moved).
    void refreshRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    JsonList m_leads;
};

} // namespace oravela
