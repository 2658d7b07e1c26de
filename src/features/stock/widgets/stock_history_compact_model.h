#pragma once

#include "core/json/json_records.h"
#include "features/stock/models/stock_history_columns.h"

#include <QAbstractListModel>

namespace oravela {

// The history as compact entries for a narrow window: one row per movement in the service's order, its
// text in up to three lines (the display text), and the parts its delegate draws under their roles.
class StockHistoryCompactModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // After the table model's type roles (label, colour, a transfer's line).
    enum Role { QuantityRole = Qt::UserRole + 10, QuantityColorRole, DetailsRole, ExtrasRole };

    void reset(JsonRecords movements, QList<StockHistoryColumn> columns);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    JsonRecords m_movements;
    QList<StockHistoryColumn> m_columns;
};

} // namespace oravela
