/*
 * Offers the movements as a one-level list, turning each record into the texts and colour names
 * that a delegate asks for by role. Nothing is kept beyond the records and the columns: data works
 * the entry out again at each call, so reset is the one way its answers change.
 */
#include "features/stock/widgets/stock_history_compact_model.h"

#include "features/stock/widgets/stock_history_table_model.h"

namespace oravela {

// Both lists are replaced between begin and end, so views drop their old indexes and do not see
// new movements with old columns.
void StockHistoryCompactModel::reset(JsonRecords movements, QList<StockHistoryColumn> columns)
{
    beginResetModel();
    m_movements = std::move(movements);
    m_columns = std::move(columns);
    endResetModel();
}

int StockHistoryCompactModel::rowCount(const QModelIndex& parent) const
{
    // Entries have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_movements.size());
}

QVariant StockHistoryCompactModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_movements.size())
        return {};
    const QJsonObject movement = m_movements.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const StockHistoryCompactEntry entry = stockHistoryCompactEntry(movement, m_columns);
        // The first line is always there; empty details or extras are skipped, so the joined text
        // has no blank lines.
        QStringList lines { entry.movement + QStringLiteral("  ") + entry.quantity };
        for (const QString& line : { entry.details, entry.extras }) {
            if (!line.isEmpty())
                lines.append(line);
        }
        return lines.join(u'\n');
    }
    const QString type = movement.value(u"type").toString();
    // Roles of the table model and of this one meet in the same switch, so their values must not
    // overlap.
    switch (role) {
    case StockHistoryTableModel::TypeLabelRole:
        return stockHistoryTypeLabel(type);
    case StockHistoryTableModel::TypeColorRole:
        return stockHistoryBadgeColor(type);
    case StockHistoryTableModel::TransferLineRole:
        return stockHistoryTransferLine(movement);
    case QuantityColorRole:
        return stockHistoryQuantityColor(movement);
    case QuantityRole:
    case DetailsRole:
    case ExtrasRole: {
        const StockHistoryCompactEntry entry = stockHistoryCompactEntry(movement, m_columns);
        return role == QuantityRole ? entry.quantity : role == DetailsRole ? entry.details : entry.extras;
    }
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_stock_history_compact_model.cpp"
