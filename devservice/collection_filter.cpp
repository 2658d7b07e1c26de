/*
 * Decides which records a list request gets back by holding its query parameters against rules
 * read from JSON. The rules are parsed once into lists of names; each record then goes through the
 * flag, equality and search checks in that order and is dropped at the first one it fails.
 */
#include "collection_filter.h"

#include "text_fold.h"

namespace oravela::dev {

namespace {

QStringList texts(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

} // namespace

CollectionFilter CollectionFilter::fromJson(const QJsonObject& filters)
{
    CollectionFilter filter;
    const QJsonObject search = filters.value(u"search").toObject();
    filter.m_searchParam = search.value(u"param").toString();
    filter.m_searchFields = texts(search.value(u"fields"));
    filter.m_equal = texts(filters.value(u"equal"));
    filter.m_flags = texts(filters.value(u"flags"));
    return filter;
}

QJsonArray CollectionFilter::kept(const QJsonArray& records, const tests::RecordedRequest& request) const
{
    QJsonArray kept;
    for (const QJsonValue& record : records) {
        if (keeps(record.toObject(), request))
            kept.append(record);
    }
    return kept;
}

bool CollectionFilter::keeps(const QJsonObject& record, const tests::RecordedRequest& request) const
{
    for (const QString& field : m_flags) {
        const QString wanted = request.queryValue(field);
        // Any value but "1" asks for false, and a missing field reads as false, so active=0 also
        // keeps records without that field.
        if (!wanted.isEmpty() && record.value(field).toBool() != (wanted == u"1"))
            return false;
    }
    for (const QString& field : m_equal) {
        const QString wanted = request.queryValue(field);
        // Going through QVariant lets a stored number 7 match the query text "7"; toString on the
        // JSON value itself would give an empty string.
        if (!wanted.isEmpty() && record.value(field).toVariant().toString() != wanted)
            return false;
    }
    return m_searchParam.isEmpty() || matchesSearch(record, request.queryValue(m_searchParam).trimmed());
}

bool CollectionFilter::matchesSearch(const QJsonObject& record, const QString& text) const
{
    if (text.isEmpty())
        return true;
    // Both sides are folded the same way, so they stay comparable.
    const QString needle = foldedText(text);
    for (const QString& field : m_searchFields) {
        if (foldedText(record.value(field).toString()).contains(needle))
            return true;
    }
    return false;
}

} // namespace oravela::dev
