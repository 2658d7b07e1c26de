/*
 * Gives the endpoint methods one coroutine per result shape. Each sends its request through the
 * HttpClient; the JSON ones then pick a value and convert it, some strictly, throwing
 * ResponseTypeError on a wrong shape, others leniently, answering a default. The verb plays no
 * part, so a wrong answer to a write raises the same error as one to a read. Byte downloads skip
 * the JSON and have their options set by asBytesRequest first. Request failures pass through,
 * except in the conflict and PDF methods.
 */
#include "core/api/api_client_base.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

// A missing key gives Undefined, left for the caller to judge, while a list or text body throws at
// once. With an empty key the body itself is taken, whatever its shape.
QJsonValue underKey(const QJsonValue& body, const QString& key)
{
    if (key.isEmpty())
        return body;
    if (!body.isObject())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: esperado um objeto."));
    return body.toObject().value(key);
}

// Bytes answers use the PDF call options unless the method gave its own.
ApiRequest asBytesRequest(ApiRequest request)
{
    if (request.options == CallOptions::standard())
        request.options = CallOptions::pdf();
    request.options.response = ResponseKind::Bytes;
    return request;
}

// The fraction is cut towards zero: 12.9 and the text " 12.9 " both give 12. Text that is no
// number, a boolean, null and a missing value give 0, so a caller cannot tell them from a real
// zero.
qint64 countOf(const QJsonValue& value)
{
    if (value.isDouble())
        return qint64(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? qint64(number) : 0;
    }
    return 0;
}

} // namespace

QJsonObject requireObject(const QJsonValue& value, const QString& what)
{
    if (!value.isObject())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"%1\" não é um objeto.").arg(what));
    return value.toObject();
}

JsonList requireList(const QJsonValue& value, const QString& what, ApiClientBase::Absent absent)
{
    // IsEmpty excuses a missing or null value only; a value of another type, such as an object or
    // a text, still throws below.
    if ((value.isUndefined() || value.isNull()) && absent == ApiClientBase::Absent::IsEmpty)
        return {};
    if (!value.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"%1\" não é uma lista.").arg(what));
    const QJsonArray array = value.toArray();
    JsonList list;
    list.reserve(array.size());
    for (const QJsonValue& item : array) {
        // One bad item fails the whole list: [{"id": 1}, 5] throws instead of answering a single
        // record.
        if (!item.isObject())
            throw ResponseTypeError(
                QStringLiteral("Resposta inesperada do servidor: item de \"%1\" não é um objeto.").arg(what));
        list.append(item.toObject());
    }
    return list;
}

ApiClientBase::ApiClientBase(HttpClient& http)
    : m_http(&http)
{
}

// ApiClient initialises this virtual base itself with the HttpClient, so a family's own
// initialisation of it is skipped when an ApiClient is built.
ApiClientBase::ApiClientBase() = default;
ApiClientBase::~ApiClientBase() = default;

QCoro::Task<ApiResponse> ApiClientBase::send(ApiRequest request) const
{
    return m_http->send(std::move(request));
}

QCoro::Task<QJsonObject> ApiClientBase::fetchObject(ApiRequest request) const
{
    const ApiResponse response = co_await send(std::move(request));
    co_return requireObject(response.json, QStringLiteral("resposta"));
}

QCoro::Task<QJsonObject> ApiClientBase::fetchNested(ApiRequest request, QString key) const
{
    const ApiResponse response = co_await send(std::move(request));
    co_return requireObject(underKey(response.json, key), key);
}

QCoro::Task<std::optional<QJsonObject>> ApiClientBase::fetchOptionalNested(ApiRequest request, QString key) const
{
    const ApiResponse response = co_await send(std::move(request));
    const QJsonValue value = underKey(response.json, key);
    if (value.isUndefined() || value.isNull())
        co_return std::nullopt;
    co_return requireObject(value, key);
}

QCoro::Task<JsonList> ApiClientBase::fetchList(ApiRequest request, QString key, Absent absent) const
{
    const ApiResponse response = co_await send(std::move(request));
    co_return requireList(underKey(response.json, key), key, absent);
}

QCoro::Task<QStringList> ApiClientBase::fetchTexts(ApiRequest request, QString key, Absent absent) const
{
    const ApiResponse response = co_await send(std::move(request));
    const QJsonValue value = underKey(response.json, key);
    if ((value.isUndefined() || value.isNull()) && absent == Absent::IsEmpty)
        co_return QStringList{};
    if (!value.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"%1\" não é uma lista.").arg(key));
    QStringList texts;
    // An item without a text form keeps its place as an empty text, so positions match the
    // answer's list.
    for (const QJsonValue& item : value.toArray())
        texts.append(jsonIdAsString(item).value_or(QString()));
    co_return texts;
}

QCoro::Task<void> ApiClientBase::fetchNothing(ApiRequest request) const
{
    co_await send(std::move(request));
}

QCoro::Task<std::optional<QString>> ApiClientBase::fetchText(ApiRequest request, QString key) const
{
    const ApiResponse response = co_await send(std::move(request));
    const QJsonValue value = underKey(response.json, key);
    co_return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QCoro::Task<qint64> ApiClientBase::fetchCount(ApiRequest request, QString key) const
{
    const ApiResponse response = co_await send(std::move(request));
    co_return countOf(underKey(response.json, key));
}

QCoro::Task<QString> ApiClientBase::fetchTextOr(ApiRequest request, QString key, QString fallback) const
{
    const ApiResponse response = co_await send(std::move(request));
    const QJsonValue value = response.json.toObject().value(key);
    co_return value.isString() ? value.toString() : fallback;
}

QCoro::Task<QJsonObject> ApiClientBase::fetchObjectOrEmpty(ApiRequest request, QString key) const
{
    const ApiResponse response = co_await send(std::move(request));
    // No shape error can arise: toObject() answers an empty object for a missing key, a null or a
    // value of another shape, at both levels.
    co_return response.json.toObject().value(key).toObject();
}

QCoro::Task<QJsonObject> ApiClientBase::fetchLists(ApiRequest request, QStringList keys, Absent absent) const
{
    const ApiResponse response = co_await send(std::move(request));
    const QJsonObject body = requireObject(response.json, QStringLiteral("resposta"));
    QJsonObject lists;
    // Each requested key ends up in the result; with IsEmpty a missing one holds an empty array.
    // Other fields of the body are left out.
    for (const QString& key : keys)
        lists.insert(key, toJsonArray(requireList(body.value(key), key, absent)));
    co_return lists;
}

QCoro::Task<QJsonObject> ApiClientBase::fetchObjectAcceptingConflict(ApiRequest request) const
{
    std::optional<QJsonObject> conflict;
    try {
        const ApiResponse response = co_await send(std::move(request));
        co_return requireObject(response.json, QStringLiteral("resposta"));
    } catch (const RequestFailure& failure) {
        // A 409 without an object body has nothing to answer with, so it is rethrown like any
        // other status.
        if (failure.status() != 409 || !failure.body().isObject())
            throw;
        conflict = failure.body().toObject();
    }
    co_return *conflict;
}

QCoro::Task<JsonList> ApiClientBase::fetchListInChunks(std::function<ApiRequest(const QStringList&)> makeRequest,
                                                        QStringList ids, QString key, qsizetype chunkSize) const
{
    JsonList all;
    // Seven ids in chunks of three go out as 3, 3 and 1, each awaited before the next, so the
    // records follow the order of the slices. A failure ends the loop and drops the lists already
    // read.
    for (qsizetype start = 0; start < ids.size(); start += chunkSize) {
        const ApiResponse response = co_await send(makeRequest(ids.mid(start, chunkSize)));
        all.append(requireList(underKey(response.json, key), key, Absent::IsError));
    }
    co_return all;
}

QCoro::Task<QByteArray> ApiClientBase::fetchBytes(ApiRequest request) const
{
    const ApiResponse response = co_await send(asBytesRequest(std::move(request)));
    co_return response.body;
}

QCoro::Task<QByteArray> ApiClientBase::fetchPdf(ApiRequest request) const
{
    try {
        const ApiResponse response = co_await send(asBytesRequest(std::move(request)));
        co_return response.body;
    } catch (const RequestFailure& failure) {
        // PlainFailure is given only the message, so the status does not reach the caller.
        throw PlainFailure(messageFromBytesResponse(failure));
    }
}

} // namespace oravela
