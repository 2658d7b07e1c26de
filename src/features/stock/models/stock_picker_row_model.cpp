/*
 * Hands a list of StockPickerRow values to a Qt view and decides how much the view must forget on
 * an update. setRows swaps in a whole new list, and data then answers from it, one field per role.
 * A changed id, name, order or length resets the model, while other changes are announced as
 * changed data.
 */
#include "features/stock/models/stock_picker_row_model.h"

#include <algorithm>

namespace oravela {

void StockPickerRowModel::setRows(QList<StockPickerRow> rows)
{
    // The size test must come first: this form of std::equal reads as many elements from m_rows as
    // rows holds.
    const bool sameRows = rows.size() == m_rows.size()
        && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
            [](const StockPickerRow& a, const StockPickerRow& b) { return a.id == b.id && a.name == b.name; });
    if (!sameRows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // Only ticks and subtitles changed: the list keeps its scroll position and current row.
    m_rows = std::move(rows);
    // Two empty lists also count as the same rows, and there is then no last index to announce.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int StockPickerRowModel::rowOfItem(const QString& id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return -1;
}

int StockPickerRowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant StockPickerRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StockPickerRow& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.name;
    case IdRole:
        return row.id;
    case SubtitleRole:
        return row.subtitle;
    case TickedRole:
        return row.ticked;
    case LockedRole:
        return row.locked;
    case WarnsRole:
        return row.warns;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_stock_picker_row_model.cpp"
