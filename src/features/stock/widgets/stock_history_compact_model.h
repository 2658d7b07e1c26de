#pragma once

#include "core/json/json_records.h"
#include "features/stock/models/stock_history_columns.h"

#include <QAbstractListModel>

namespace oravela {

// The history as compact entries for a narrow window: one row per movement in the service's order, its
// text in up to three lines and a dot in the colour of its quantity (entry, exit or neither).
class StockHistoryCompactModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void reset(JsonRecords movements, QList<StockHistoryColumn> columns);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    JsonRecords m_movements;
    QList<StockHistoryColumn> m_columns;
};

} // namespace oravela
