/*
 * Holds the records and passes each role, except the one for the record itself, to the describe
 * function.
 */
#include "features/agenda/widgets/agenda_record_list_model.h"

namespace oravela {

AgendaRecordListModel::AgendaRecordListModel(Describe describe, QObject* parent)
    : QAbstractListModel(parent)
    , m_describe(std::move(describe))
{
}

void AgendaRecordListModel::setRecords(JsonList records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

void AgendaRecordListModel::refreshRows()
{
    // With no records the last index would be row -1, so nothing is emitted.
    if (!m_records.isEmpty())
        emit dataChanged(index(0), index(int(m_records.size()) - 1));
}

int AgendaRecordListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: rows have no children, so a valid parent answers 0.
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant AgendaRecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const QJsonObject& record = m_records.at(index.row());
    if (role == agendaRecordRole)
        return record;
    // Calling an empty std::function would throw, so a model without a describe function answers
    // an invalid value.
    return m_describe ? m_describe(record, index.row(), role) : QVariant();
}

} // namespace oravela

#include "moc_agenda_record_list_model.cpp"
