#pragma once

#include "core/json/json_read.h"
#include "core/json/json_records.h"
#include "features/stock/models/stock_history_columns.h"

#include <QAbstractTableModel>
#include <QColor>

namespace oravela {

// The history's rows as the service sent them under the columns of the chosen detail (no sorting), each movement
// made when its row is first shown.
class StockHistoryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // The type cell's pill: its label, its colour name and a transfer's second line.
    enum Role { TypeLabelRole = Qt::UserRole + 1, TypeColorRole, TransferLineRole };

    void reset(JsonRecords movements, QList<StockHistoryColumn> columns);
    const JsonRecords& records() const { return m_movements; }
    // Every movement, made now if they are not yet.
    const JsonList& movements() const { return m_movements.list(); }
    const QList<StockHistoryColumn>& columns() const { return m_columns; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The colour a history colour name stands for ("green", "red", "gold", "orange", "blue").
    static QColor colorOf(const QString& name);

private:
    JsonRecords m_movements;
    QList<StockHistoryColumn> m_columns;
};

} // namespace oravela
