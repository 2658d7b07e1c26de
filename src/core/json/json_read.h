#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// Records of the service are QJsonObject maps with its snake_case keys; lists of records are JsonList.
using JsonList = QList<QJsonObject>;

// Integers are read exactly over the 64-bit range, as numbers and as digit texts alike, but for -2^63: Qt's
// parser reads any whole number below the range as that one, so it names no id or count, written either way.
// An id is a text (given as it is) or a whole number (its digits: 42 → "42"); anything else is none: absent,
// null, a fraction, a whole number outside the 64-bit range (it cannot be read exactly), a flag, a list or a
// map.
std::optional<QString> jsonIdAsString(const QJsonValue& value);
// Ids, counts and other integers arrive as numbers or as digit strings depending on the endpoint; both read
// the same. Anything else reads as none: a number with a fraction (1.5), one outside the 64-bit range, a
// text with blanks, a sign "+" or other characters (" 42", "+42", "42a").
std::optional<qint64> jsonIdAsInt(const QJsonValue& value);
// An id read as text going back to the service in the shape it keys records by: the whole number its digits
// make ("42" → 42, as the service sent it), else the text itself.
QJsonValue jsonIdValue(const QString& id);
// A flag: true or false, the whole numbers 0 and 1, or the texts "true"/"false"/"1"/"0" (any case, nothing
// around them); anything else (2, 2^63, 0.5, " true") is none.
std::optional<bool> jsonFlag(const QJsonValue& value);
// A number cut toward zero (integers exactly); nullopt for a value that is not a number or lies outside
// the 64-bit range. For amounts and measures; ids, counts and flags are read strictly by the readers above.
std::optional<qint64> jsonWholePart(const QJsonValue& value);

// A count the service sent: a whole number from 0 up (a text of digits alone too, no blank or sign around
// them). Anything else (absent, null, a fraction, a negative, a word, " 42", "42\n") is a count the program
// could not read: nullopt, never 0 (countText says it).
std::optional<qint64> readCount(const QJsonObject& record, QStringView key);

// Readers with defaults: a missing value, one of another type or one the strict readers refuse gives the
// caller's default, never a guess. readInt reads like jsonIdAsInt, readBool like jsonFlag, and readDouble
// takes numbers given as text too. readText and readTexts also give a number as its text ("4.5") and a
// flag as "true" or "false".
QString readText(const QJsonObject& record, QStringView key, const QString& fallback = {});
qint64 readInt(const QJsonObject& record, QStringView key, qint64 fallback = 0);
double readDouble(const QJsonObject& record, QStringView key, double fallback = 0.0);
bool readBool(const QJsonObject& record, QStringView key, bool fallback = false);
QJsonObject readMap(const QJsonObject& record, QStringView key);
QJsonArray readArray(const QJsonObject& record, QStringView key);
// The objects of a list field; elements that are not objects are skipped.
JsonList readList(const QJsonObject& record, QStringView key);
QStringList readTexts(const QJsonObject& record, QStringView key);

// A text that may be missing: a text value gives itself (an empty one too); absent, null or a value of any
// other type gives none. Ids that may come as numbers are read with jsonIdAsString instead.
std::optional<QString> optionalText(const QJsonValue& value);
std::optional<QString> readOptionalText(const QJsonObject& record, QStringView key);

JsonList toJsonList(const QJsonArray& array);
// The first record whose `id` reads as `id` (numbers and texts alike); none for no id or no such record.
std::optional<QJsonObject> recordWithId(const JsonList& records, const std::optional<QString>& id);
QJsonArray toJsonArray(const JsonList& list);

} // namespace oravela
