/*
 * Decides which records show and in what order. The setters store a criterion and invalidate the
 * filter; a row must then pass the caller's predicate and the text search. comparable prepares
 * both the needle and the row's text, so the two are always matched in the same form.
 */
#include "core/widgets/data/json_record_filter_proxy.h"

#include "core/utils/search_fold.h"
#include "core/utils/table_sort.h"
#include "core/widgets/data/json_record_model.h"

namespace oravela {

JsonRecordFilterProxy::JsonRecordFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(JsonRecordModel::SortRole);
    // Until a header is clicked the rows keep the server's order.
    sort(-1);
}

void JsonRecordFilterProxy::setRecordModel(JsonRecordModel* model)
{
    // Set before the source is attached, since filtering reads it and can start at once.
    m_records = model;
    setSourceModel(model);
}

void JsonRecordFilterProxy::setSearchText(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_needle = comparable(text.trimmed());
    invalidateFilter();
}

void JsonRecordFilterProxy::setSearchKeys(QStringList keys)
{
    m_keys = std::move(keys);
    invalidateFilter();
}

void JsonRecordFilterProxy::setAccentMatch(AccentMatch match)
{
    m_accents = match;
    // Rebuilt from the text as typed, because the old needle was made in the other form.
    m_needle = comparable(m_search.trimmed());
    invalidateFilter();
}

void JsonRecordFilterProxy::setRecordFilter(std::function<bool(const QJsonObject&)> accepts)
{
    m_accepts = std::move(accepts);
    invalidateFilter();
}

QJsonObject JsonRecordFilterProxy::record(int proxyRow) const
{
    // Counts rows as shown, after filtering and sorting; a row out of range gives an empty object.
    return index(proxyRow, 0).data(JsonRecordModel::RecordRole).toJsonObject();
}

QString JsonRecordFilterProxy::comparable(const QString& text) const
{
    return m_accents == AccentMatch::ignore ? foldSearchText(text) : text.toLower();
}

bool JsonRecordFilterProxy::matchesSearch(int sourceRow) const
{
    if (m_needle.isEmpty())
        return true;
    const QJsonObject& row = m_records->record(sourceRow);
    // Keys search the raw values instead of the columns' displayed text, so a number 1500 is found
    // as 1500 however a column formats it.
    if (!m_keys.isEmpty()) {
        return std::any_of(m_keys.cbegin(), m_keys.cend(),
            [&](const QString& key) { return comparable(row.value(key).toVariant().toString()).contains(m_needle); });
    }
    const QList<DataColumn>& columns = m_records->columns();
    return std::any_of(columns.cbegin(), columns.cend(),
        [&](const DataColumn& column) { return comparable(column.displayText(row)).contains(m_needle); });
}

bool JsonRecordFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_records)
        return true;
    if (m_accepts && !m_accepts(m_records->record(sourceRow)))
        return false;
    return matchesSearch(sourceRow);
}

bool JsonRecordFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Equal cells are not less than each other, so they keep their source order.
    return compareTableCells(left.data(sortRole()), right.data(sortRole())) < 0;
}

} // namespace oravela

#include "moc_json_record_filter_proxy.cpp"
