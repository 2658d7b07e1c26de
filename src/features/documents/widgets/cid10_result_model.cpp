/*
 * Hands the entries of a search to a list view; each new result replaces the whole list in a model
 * reset, so indexes taken before it are no longer valid.
 */
#include "features/documents/widgets/cid10_result_model.h"

namespace oravela {

Cid10ResultModel::Cid10ResultModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void Cid10ResultModel::setEntries(Cid10Entries entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

// A valid parent is an entry, and entries have no children in this flat list.
int Cid10ResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant Cid10ResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Cid10Entry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry.description;
    case CodeRole:
        return entry.code;
    default:
        return {};
    }
}

} // namespace oravela

#include "moc_cid10_result_model.cpp"
