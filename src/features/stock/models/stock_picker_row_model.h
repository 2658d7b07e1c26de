#pragma once

#include "features/stock/models/stock_picker_state.h"

#include <QAbstractListModel>

namespace oravela {

// The picker's rows for its list view: the name as the display text, the rest in roles.
class StockPickerRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, SubtitleRole, TickedRole, LockedRole, WarnsRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<StockPickerRow> rows);
    const StockPickerRow& rowAt(int row) const { return m_rows.at(row); }
    // The row of the item, or -1.
    int rowOfItem(const QString& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<StockPickerRow> m_rows;
};

} // namespace oravela
