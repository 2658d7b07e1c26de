/*
 * Hands a view its records one row at a time, building each on first read and keeping it until
 * setRows replaces the whole set.
 */
#include "features/clinical_history/widgets/lazy_record_model.h"

namespace oravela {

LazyRecordModel::LazyRecordModel(QString titleKey, QObject* parent)
    : QAbstractListModel(parent)
    , m_titleKey(std::move(titleKey))
{
}

// The builder and the cache are swapped inside one reset, so no row from the old list survives.
// Flags must match count when given, since data() indexes them by row.
void LazyRecordModel::setRows(int count, Build build, QList<bool> startsGroup)
{
    beginResetModel();
    m_build = std::move(build);
    m_startsGroup = std::move(startsGroup);
    m_built = QList<std::optional<QJsonObject>>(count);
    endResetModel();
}

// The row must lie within the count given to setRows. The reference holds until the next setRows.
const QJsonObject& LazyRecordModel::record(int row) const
{
    std::optional<QJsonObject>& built = m_built[row];
    if (!built)
        built = m_build(row);
    return *built;
}

int LazyRecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_built.size()); }

QVariant LazyRecordModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_built.size())
        return {};
    if (role == startsGroupRole)
        return m_startsGroup.isEmpty() ? QVariant() : QVariant(m_startsGroup.at(index.row()));
    if (role == JsonRecordModel::RecordRole)
        return record(index.row());
    if (role == Qt::DisplayRole)
        return record(index.row()).value(m_titleKey).toString();
    return {};
}

} // namespace oravela

#include "moc_lazy_record_model.cpp"
