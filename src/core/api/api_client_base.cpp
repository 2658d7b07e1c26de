#include "core/api/api_client_base.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

QJsonValue underKey(const QJsonValue& body, const QString& key)
{
    if (key.isEmpty())
        return body;
    if (!body.isObject())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: esperado um objeto."));
    return body.toObject().value(key);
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
    if ((value.isUndefined() || value.isNull()) && absent == ApiClientBase::Absent::IsEmpty)
        return {};
    if (!value.isArray())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"%1\" não é uma lista.").arg(what));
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

ApiClientBase::ApiClientBase(HttpClient& http)
    : m_http(&http)
{
}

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
    co_return jsonIdAsInt(underKey(response.json, key)).value_or(0);
}

QCoro::Task<QByteArray> ApiClientBase::fetchBytes(ApiRequest request) const
{
    request.options = CallOptions::pdf();
    const ApiResponse response = co_await send(std::move(request));
    co_return response.body;
}

QCoro::Task<QByteArray> ApiClientBase::fetchPdf(ApiRequest request) const
{
    request.options = CallOptions::pdf();
    try {
        const ApiResponse response = co_await send(std::move(request));
        co_return response.body;
    } catch (const RequestFailure& failure) {
        throw PlainFailure(failure.message());
    }
}

} // namespace oravela
