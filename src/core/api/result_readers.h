#pragma once

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace oravela {

// Shape checks and small readers of decoded answers, shared by the result coroutines of ApiCaller and by
// the areas' own readers. A wrong shape throws ResponseTypeError; `what` names the value in its text.

// What a missing or null list means.
enum class Absent { IsError, IsEmpty };

QJsonObject requireObject(const QJsonValue& value, const QString& what);
// A list of records: every element must be an object.
JsonList requireList(const QJsonValue& value, const QString& what, Absent absent);
// The text form of every element of a list (numbers as their digits).
QStringList requireTexts(const QJsonValue& value, const QString& what, Absent absent);

// The body when it is an object, else an empty object (an empty or odd answer reads as nothing to report).
QJsonObject objectOrEmpty(const QJsonValue& body);
// The reply object; an empty body gives an empty object, any other shape is a type error.
QJsonObject requireObjectUnlessEmpty(const QJsonValue& body);
// The object under `key` of the reply object; absent or null gives an empty object, any other shape (of the
// reply or the value) is a type error.
QJsonObject objectUnderOrEmpty(const QJsonValue& body, const QString& key);

// The text under `key` of the reply object; a missing or non-text value is a type error.
QString requireTextUnder(const QJsonValue& body, const QString& key);
// The text under `key` of the reply object, or `fallback` when it is missing or not a text.
QString textUnder(const QJsonValue& body, const QString& key, const QString& fallback);
// The records under `key` of a reply object, as a JSON list.
QJsonArray recordsUnder(const QJsonObject& reply, const QString& key, Absent absent);
// A new object holding the lists of records under `keys` of the reply object.
QJsonObject listsUnder(const QJsonValue& body, const QStringList& keys, Absent absent);

} // namespace oravela
