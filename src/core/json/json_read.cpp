#include "core/json/json_read.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oravela {

namespace {

// Qt keeps a whole number of the JSON text as a 64-bit integer when it fits, and hands it over as such;
// anything else is a double, whole only when finite and strictly inside the 64-bit range. -2^63 names no
// id either way: the parser reads any smaller whole number as it, and a double rounds -2^63-1 to it.
std::optional<qint64> wholeNumberOf(const QJsonValue& value)
{
    // Straight from the value, not through a QVariant: long lists read ids by the thousand. The miss mark is
    // -2^63, which names no id anyway.
    constexpr qint64 none = std::numeric_limits<qint64>::min();
    const qint64 number = value.toInteger(none);
    return number == none ? std::nullopt : std::optional(number);
}

bool isWhole(double number) { return std::isfinite(number) && std::trunc(number) == number; }

// An integer written as text: an optional "-" and digits, nothing around them ("42", not " 42" or "+42").
// -2^63 written out is none, as the same number in the JSON text is (see wholeNumberOf).
std::optional<qint64> integerText(const QString& text)
{
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    const bool digits = text.size() > first
        && std::all_of(text.begin() + first, text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool ok = false;
    const qint64 parsed = digits ? text.toLongLong(&ok, 10) : 0;
    return ok && parsed != std::numeric_limits<qint64>::min() ? std::optional(parsed) : std::nullopt;
}

// A value shown as text: a text as it is, a number in its shortest form, a flag as "true" or "false".
std::optional<QString> scalarText(const QJsonValue& value)
{
    if (value.isString() || value.isDouble())
        if (const std::optional<QString> id = jsonIdAsString(value))
            return id;
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || isWhole(number))
            return std::nullopt;
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

} // namespace

std::optional<QString> jsonIdAsString(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    // A whole number past the 64-bit range was rounded when parsed: no id rather than another one.
    if (const std::optional<qint64> whole = value.isDouble() ? wholeNumberOf(value) : std::nullopt)
        return QString::number(*whole);
    return std::nullopt;
}

std::optional<qint64> jsonIdAsInt(const QJsonValue& value)
{
    if (value.isDouble())
        return wholeNumberOf(value);
    return value.isString() ? integerText(value.toString()) : std::nullopt;
}

QJsonValue jsonIdValue(const QString& id)
{
    if (const std::optional<qint64> number = integerText(id))
        return QJsonValue(*number);
    return QJsonValue(id);
}

std::optional<bool> jsonFlag(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    const std::optional<qint64> number = jsonIdAsInt(value);
    if (number == 0 || number == 1)
        return number == 1;
    const QString text = value.toString().toLower();
    if (value.isString() && (text == u"true" || text == u"false"))
        return text == u"true";
    return std::nullopt;
}

std::optional<qint64> jsonWholePart(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    if (const auto whole = wholeNumberOf(value))
        return whole;
    const double number = value.toDouble();
    // -2^63 is the smallest 64-bit integer; 2^63 is one past the largest.
    if (!std::isfinite(number) || number < -0x1p63 || number >= 0x1p63)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<qint64> readCount(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    if (value.isString()) {
        const QString text = value.toString();
        const bool digits
            = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        return digits ? integerText(text) : std::nullopt;
    }
    const std::optional<qint64> whole = jsonWholePart(value);
    if (!whole || *whole < 0 || double(*whole) != value.toDouble())
        return std::nullopt;
    return whole;
}

QString readText(const QJsonObject& record, QStringView key, const QString& fallback)
{
    const QJsonValue value = record.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return scalarText(value).value_or(fallback);
    return fallback;
}

qint64 readInt(const QJsonObject& record, QStringView key, qint64 fallback)
{
    return jsonIdAsInt(record.value(key)).value_or(fallback);
}

double readDouble(const QJsonObject& record, QStringView key, double fallback)
{
    const QJsonValue value = record.value(key);
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        return ok ? parsed : fallback;
    }
    return fallback;
}

bool readBool(const QJsonObject& record, QStringView key, bool fallback)
{
    return jsonFlag(record.value(key)).value_or(fallback);
}

QJsonObject readMap(const QJsonObject& record, QStringView key) { return record.value(key).toObject(); }

QJsonArray readArray(const QJsonObject& record, QStringView key) { return record.value(key).toArray(); }

JsonList readList(const QJsonObject& record, QStringView key) { return toJsonList(record.value(key).toArray()); }

QStringList readTexts(const QJsonObject& record, QStringView key)
{
    QStringList texts;
    for (const QJsonValue& item : record.value(key).toArray()) {
        if (const auto text = scalarText(item))
            texts.append(*text);
    }
    return texts;
}

std::optional<QString> optionalText(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QString> readOptionalText(const QJsonObject& record, QStringView key)
{
    return optionalText(record.value(key));
}

std::optional<QJsonObject> recordWithId(const JsonList& records, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const QJsonObject& record : records) {
        if (jsonIdAsString(record.value(u"id")) == id)
            return record;
    }
    return std::nullopt;
}

JsonList toJsonList(const QJsonArray& array)
{
    JsonList list;
    list.reserve(array.size());
    for (const QJsonValue& item : array) {
        if (item.isObject())
            list.append(item.toObject());
    }
    return list;
}

QJsonArray toJsonArray(const JsonList& list)
{
    QJsonArray array;
    for (const QJsonObject& item : list)
        array.append(item);
    return array;
}

} // namespace oravela
