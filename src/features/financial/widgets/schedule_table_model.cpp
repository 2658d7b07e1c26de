#include "features/financial/widgets/schedule_table_model.h"

namespace oravela {

ScheduleTableModel::ScheduleTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ScheduleTableModel::setRows(QList<ScheduleRowView> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ScheduleTableModel::setSelection(const QSet<QString>& selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount_ - 1));
}

bool ScheduleTableModel::isSelected(int row) const
{
    const std::optional<QString>& id = m_rows.at(row).id;
    return id && m_selected.contains(*id);
}

void ScheduleTableModel::setHighlighted(const std::optional<QString>& id)
{
    if (id == m_highlighted)
        return;
    m_highlighted = id;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, columnCount_ - 1));
}

bool ScheduleTableModel::isHighlighted(int row) const { return m_highlighted && m_rows.at(row).id == m_highlighted; }

std::optional<int> ScheduleTableModel::rowOfId(const QString& id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == id)
            return row;
    }
    return std::nullopt;
}

int ScheduleTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ScheduleTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant ScheduleTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const ScheduleRowView& row = m_rows.at(index.row());
    switch (index.column()) {
    case dueColumn:
        return row.dueText;
    case personColumn:
        return row.personText;
    case categoryColumn:
        return row.categoryText;
    case descriptionColumn:
        return row.descriptionText;
    case methodColumn:
        return row.methodLabel.value_or(QStringLiteral("—"));
    case amountColumn:
        return row.amountText;
    case statusColumn:
        return row.badgeText;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_schedule_table_model.cpp"
