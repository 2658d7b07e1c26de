#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// The record rules the messaging pages share (conversations and messages, each known by its `id`, numbers
// and texts alike), so that a list and a thread take the service's answers the same way everywhere.

// A record's `id` as a text; empty when it has none.
QString conversationRecordId(const QJsonObject& record);
bool conversationListHolds(const JsonList& records, const QString& id);
// The list with `record` in place of the one of the same id; unchanged when none has it.
JsonList withConversationRecord(JsonList records, const QJsonObject& record);
// The list with the keys of `changes` (which names its record by `id`) laid over that record; the other keys
// keep what the list holds.
JsonList withConversationKeys(JsonList records, const QJsonObject& changes);
// The same for the record of `id`, when the changes do not carry it.
JsonList withConversationKeys(JsonList records, const QString& id, const QJsonObject& changes);
// `changes` laid over one record.
QJsonObject overlaidConversationKeys(QJsonObject record, const QJsonObject& changes);

} // namespace oravela
