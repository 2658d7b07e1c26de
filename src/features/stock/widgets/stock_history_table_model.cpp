/*
 * Serves the movement history to a table view, one movement per row and one configured column per
 * section. The cell text comes from the column's own value function, while colour, weight and the
 * type pill depend on which column it is, told by its title. Rows and columns are replaced
 * together through reset, and the other methods just read them.
 */
#include "features/stock/widgets/stock_history_table_model.h"

#include <QColor>
#include <QFont>

namespace oravela {

// The match is exact and case-sensitive; another name gives an invalid QColor.
QColor StockHistoryTableModel::colorOf(const QString& name)
{
    if (name == u"green")
        return QColor(0x5A, 0x8B, 0x6C);
    if (name == u"red")
        return QColor(0xC4, 0x5C, 0x4C);
    if (name == u"gold")
        return QColor(0xB0, 0x8A, 0x2E);
    if (name == u"orange")
        return QColor(0xC7, 0x7A, 0x3A);
    if (name == u"blue")
        return QColor(0x5A, 0x7A, 0x9B);
    return {};
}

// The begin and end calls must enclose both assignments, so that views drop their old indexes and
// ask again for rows and columns.
void StockHistoryTableModel::reset(JsonRecords movements, QList<StockHistoryColumn> columns)
{
    beginResetModel();
    m_movements = std::move(movements);
    m_columns = std::move(columns);
    endResetModel();
}

// A table has no child rows, so a valid parent has a count of zero.
int StockHistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_movements.size());
}

int StockHistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant StockHistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_movements.size() || index.column() >= m_columns.size())
        return {};
    const QJsonObject movement = m_movements.at(index.row());
    const StockHistoryColumn& column = m_columns.at(index.column());
    const bool quantity = stockHistoryQuantityColumn(column.title);
    // The type column is known by this title alone, so the text here must match the one in the
    // column definitions.
    const bool type = column.title == u"Movimentação";
    switch (role) {
    case TypeLabelRole:
        return type ? QVariant(stockHistoryTypeLabel(movement.value(u"type").toString())) : QVariant();
    case TypeColorRole:
        return type ? QVariant(stockHistoryBadgeColor(movement.value(u"type").toString())) : QVariant();
    case TransferLineRole:
        return type ? QVariant(stockHistoryTransferLine(movement)) : QVariant();
    case Qt::DisplayRole: {
        const QString text = column.value(movement);
        return text.isEmpty() ? QStringLiteral("—") : text;
    }
    case Qt::ToolTipRole: {
        if (type) {
            const QString line = stockHistoryTransferLine(movement);
            // The first character is replaced by a capital D: a line that opens with “de” shows
            // “De” in the tooltip.
            return line.isEmpty() ? QVariant() : QVariant(u'D' + line.mid(1));
        }
        const QString text = column.value(movement);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::ForegroundRole:
        if (quantity)
            return colorOf(stockHistoryQuantityColor(movement));
        if (column.title == u"Movimentação")
            return colorOf(stockHistoryBadgeColor(movement.value(u"type").toString()));
        return {};
    case Qt::FontRole:
        if (quantity || column.title == u"Movimentação") {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant StockHistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    return m_columns.at(section).title;
}

} // namespace oravela

#include "moc_stock_history_table_model.cpp"
