/*
 * Finds records by the text form of their id and hands back a changed copy of the list. The lists
 * come in by value, so the caller's own list keeps its records until it takes the result.
 */
#include "core/utils/conversation_records.h"

#include <algorithm>

namespace oravela {

QString conversationRecordId(const QJsonObject& record)
{
    return jsonIdAsString(record.value(u"id")).value_or(QString());
}

bool conversationListHolds(const JsonList& records, const QString& id)
{
    // A record without an id reads as an empty one, so an empty id is turned away first; it would
    // otherwise match any such record.
    return !id.isEmpty() && std::any_of(records.cbegin(), records.cend(), [&id](const QJsonObject& record) {
        return conversationRecordId(record) == id;
    });
}

JsonList withConversationRecord(JsonList records, const QJsonObject& record)
{
    const QString id = conversationRecordId(record);
    if (id.isEmpty())
        return records;
    // The loop runs on after a match, so duplicates of the id are all replaced; a record that is
    // not in the list is not added.
    for (QJsonObject& held : records) {
        if (conversationRecordId(held) == id)
            held = record;
    }
    return records;
}

JsonList withConversationKeys(JsonList records, const QJsonObject& changes)
{
    return withConversationKeys(std::move(records), conversationRecordId(changes), changes);
}

JsonList withConversationKeys(JsonList records, const QString& id, const QJsonObject& changes)
{
    if (id.isEmpty())
        return records;
    for (QJsonObject& held : records) {
        if (conversationRecordId(held) == id)
            held = overlaidConversationKeys(held, changes);
    }
    return records;
}

QJsonObject overlaidConversationKeys(QJsonObject record, const QJsonObject& changes)
{
    // A key in the changes wins even when its value is null, and no key is removed.
    for (auto key = changes.begin(); key != changes.end(); ++key)
        record.insert(key.key(), key.value());
    return record;
}

} // namespace oravela
