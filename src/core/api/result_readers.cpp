/*
 * Checks the shape of decoded answers and hands back the typed part that was asked for, throwing
 * ResponseTypeError where a required shape is wrong. requireObject() and requireList() do the
 * basic checks; the readers that take a body and a key first require the body to be an object,
 * then judge the value under the key.
 */
#include "core/api/result_readers.h"

#include "core/api/request_failure.h"

namespace oravela {

namespace {

QString replyName() { return QStringLiteral("resposta"); }

ResponseTypeError notAList(const QString& what)
{
    return ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"%1\" não é uma lista.").arg(what));
}

// QJsonObject::value() gives undefined for an absent key, so an absent key and an explicit null
// are treated alike.
bool isMissing(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

} // namespace

QJsonObject requireObject(const QJsonValue& value, const QString& what)
{
    if (!value.isObject())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"%1\" não é um objeto.").arg(what));
    return value.toObject();
}

// With Absent::IsError a missing value reaches the array check and throws there. One element that
// is not an object fails the whole list.
JsonList requireList(const QJsonValue& value, const QString& what, Absent absent)
{
    if (isMissing(value) && absent == Absent::IsEmpty)
        return {};
    if (!value.isArray())
        throw notAList(what);
    const QJsonArray array = value.toArray();
    JsonList list;
    list.reserve(array.size());
    for (const QJsonValue& item : array) {
        if (!item.isObject())
            throw ResponseTypeError(
                QStringLiteral("Resposta inesperada do servidor: item de \"%1\" não é um objeto.").arg(what));
        list.append(item.toObject());
    }
    return list;
}

QStringList requireTexts(const QJsonValue& value, const QString& what, Absent absent)
{
    if (isMissing(value) && absent == Absent::IsEmpty)
        return {};
    if (!value.isArray())
        throw notAList(what);
    QStringList texts;
    // An element without a text form becomes an empty string instead of being skipped, so the
    // result keeps the list's length and positions.
    for (const QJsonValue& item : value.toArray())
        texts.append(jsonIdAsString(item).value_or(QString()));
    return texts;
}

QJsonObject objectOrEmpty(const QJsonValue& body) { return body.toObject(); }

QJsonObject requireObjectUnlessEmpty(const QJsonValue& body)
{
    if (isMissing(body))
        return {};
    return requireObject(body, replyName());
}

QJsonObject objectUnderOrEmpty(const QJsonValue& body, const QString& key)
{
    const QJsonValue value = requireObject(body, replyName()).value(key);
    if (isMissing(value))
        return {};
    return requireObject(value, key);
}

QString requireTextUnder(const QJsonValue& body, const QString& key)
{
    const QJsonValue value = requireObject(body, replyName()).value(key);
    if (!value.isString())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"%1\" não é um texto.").arg(key));
    return value.toString();
}

// Only the value is read leniently: a body that is not an object still throws, and an empty text
// is returned as it is, not replaced by `fallback`.
QString textUnder(const QJsonValue& body, const QString& key, const QString& fallback)
{
    const QJsonValue value = requireObject(body, replyName()).value(key);
    return value.isString() ? value.toString() : fallback;
}

QJsonArray recordsUnder(const QJsonObject& reply, const QString& key, Absent absent)
{
    return toJsonArray(requireList(reply.value(key), key, absent));
}

QJsonObject listsUnder(const QJsonValue& body, const QStringList& keys, Absent absent)
{
    const QJsonObject reply = requireObject(body, replyName());
    // Each requested key gets an entry, an empty array where Absent::IsEmpty allows a missing
    // list; one wrong list throws and no partial result is returned.
    QJsonObject lists;
    for (const QString& key : keys)
        lists.insert(key, recordsUnder(reply, key, absent));
    return lists;
}

} // namespace oravela
