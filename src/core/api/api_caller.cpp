/*
 * Sends a request through the HTTP client and turns the answer into one result shape per method.
 * The usual path is to copy the verb, move the request into send, pick the value with underKey and
 * check it inside readApiAnswer, which needs the verb to tell a read from a write. Methods that
 * set recordsKey look first for records the client has already read apart and go back to the JSON
 * body when there are none. Request failures pass through, except where a 409 is taken as an
 * answer or a PDF failure is reworded.
 */
#include "core/api/api_caller.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

// An empty key picks the whole body, and a key missing from an object gives Undefined, which the
// readers can tell from an explicit null. A body that is not an object throws here, so
// Absent::IsEmpty excuses a missing key but not a wrong body.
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
    // Set after the options are chosen, since assigning pdf() would overwrite it, and outside the
    // test so that a method's own options also ask for bytes.
    request.options.response = ResponseKind::Bytes;
    return request;
}

// Like readInt: a count outside the 64-bit range is no count.
qint64 countOf(const QJsonValue& value)
{
    // Numbers sent as text count too: " 12.9 " is trimmed, parsed and cut to 12, while "12 un"
    // does not parse and gives 0.
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? jsonWholePart(QJsonValue(number)).value_or(0) : 0;
    }
    return jsonWholePart(value).value_or(0);
}

} // namespace

ApiCaller::ApiCaller(HttpClient& http)
    : m_http(&http)
{
}

QCoro::Task<ApiResponse> ApiCaller::send(ApiRequest request) const { return m_http->send(std::move(request)); }

QCoro::Task<QJsonObject> ApiCaller::fetchObject(ApiRequest request) const
{
    // The verb is copied first because the request is moved away on the next line, and
    // readApiAnswer still needs it afterwards.
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    co_return readApiAnswer(verb, [&] { return requireObject(response.json, QStringLiteral("resposta")); });
}

QCoro::Task<ObjectWithRecords> ApiCaller::fetchObjectWithRecords(ApiRequest request, QString key) const
{
    const HttpVerb verb = request.verb;
    request.recordsKey = std::move(key);
    ApiResponse response = co_await send(std::move(request));
    QJsonObject object = readApiAnswer(verb, [&] { return requireObject(response.json, QStringLiteral("resposta")); });
    co_return ObjectWithRecords { std::move(object), std::move(response.records), std::move(response.recordReadings) };
}

QCoro::Task<ObjectWithRecordsInSight> ApiCaller::fetchObjectWithRecordsInSight(ApiRequest request, QString key) const
{
    const HttpVerb verb = request.verb;
    request.recordsKey = std::move(key);
    request.recordsInSight = true;
    ApiResponse response = co_await send(std::move(request));
    QJsonObject object = readApiAnswer(verb, [&] { return requireObject(response.json, QStringLiteral("resposta")); });
    if (response.recordsInSight)
        co_return ObjectWithRecordsInSight { std::move(object), std::move(response.recordsInSight) };
    // Records may also arrive fully decoded; wrapped as JsonRecords, they reach the caller in the
    // same type.
    if (response.records)
        co_return ObjectWithRecordsInSight { std::move(object), JsonRecords(std::move(*response.records)) };
    co_return ObjectWithRecordsInSight { std::move(object), std::nullopt };
}

QCoro::Task<JsonRecords> ApiCaller::fetchRecordsInSight(ApiRequest request, QString key, Absent absent) const
{
    const HttpVerb verb = request.verb;
    // Copied, not moved: the fallback below still needs the key to find the list and name it in
    // the error.
    request.recordsKey = key;
    request.recordsInSight = true;
    ApiResponse response = co_await send(std::move(request));
    if (response.recordsInSight)
        co_return std::move(*response.recordsInSight);
    if (response.records)
        co_return JsonRecords(std::move(*response.records));
    co_return JsonRecords(readApiAnswer(verb, [&] { return requireList(underKey(response.json, key), key, absent); }));
}

QCoro::Task<QJsonObject> ApiCaller::fetchNested(ApiRequest request, QString key) const
{
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    co_return readApiAnswer(verb, [&] { return requireObject(underKey(response.json, key), key); });
}

QCoro::Task<std::optional<QJsonObject>> ApiCaller::fetchOptionalNested(ApiRequest request, QString key) const
{
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    // The return type is spelled out because the branches return nullopt and a QJsonObject, which
    // cannot be deduced as one type. With key "a", {} and {"a": null} give nullopt, while {"a": 3}
    // is a type error.
    co_return readApiAnswer(verb, [&]() -> std::optional<QJsonObject> {
        const QJsonValue value = underKey(response.json, key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return requireObject(value, key);
    });
}

QCoro::Task<JsonList> ApiCaller::fetchList(ApiRequest request, QString key, Absent absent) const
{
    const HttpVerb verb = request.verb;
    request.recordsKey = key;
    ApiResponse response = co_await send(std::move(request));
    if (response.records)
        co_return std::move(*response.records);
    co_return readApiAnswer(verb, [&] { return requireList(underKey(response.json, key), key, absent); });
}

QCoro::Task<ListWithRuns> ApiCaller::fetchListReadingRuns(
    ApiRequest request, QString key, RecordRunReading reading, Absent absent) const
{
    const HttpVerb verb = request.verb;
    request.recordsKey = key;
    request.recordRunReading = std::move(reading);
    ApiResponse response = co_await send(std::move(request));
    if (response.records)
        co_return ListWithRuns { std::move(*response.records), std::move(response.recordRunReadings),
            std::move(response.recordRunsJoined) };
    // No runs here: `reading` is not applied to a list taken from the JSON body, so a caller must
    // cope with records that come without readings.
    co_return ListWithRuns {
        readApiAnswer(verb, [&] { return requireList(underKey(response.json, key), key, absent); }), {}
    };
}

QCoro::Task<QStringList> ApiCaller::fetchTexts(ApiRequest request, QString key, Absent absent) const
{
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    co_return readApiAnswer(verb, [&] { return requireTexts(underKey(response.json, key), key, absent); });
}

QCoro::Task<void> ApiCaller::fetchNothing(ApiRequest request) const { co_await send(std::move(request)); }

QCoro::Task<std::optional<QString>> ApiCaller::fetchText(ApiRequest request, QString key) const
{
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    co_return readApiAnswer(verb, [&] { return optionalText(underKey(response.json, key)); });
}

QCoro::Task<qint64> ApiCaller::fetchCount(ApiRequest request, QString key) const
{
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    co_return readApiAnswer(verb, [&] { return countOf(underKey(response.json, key)); });
}

// No shape error can arise: a body that is not an object reads as an empty one, and a value that
// is not a string gives the fallback. An empty string is still a string and is answered as it is.
QCoro::Task<QString> ApiCaller::fetchTextOr(ApiRequest request, QString key, QString fallback) const
{
    const ApiResponse response = co_await send(std::move(request));
    const QJsonValue value = response.json.toObject().value(key);
    co_return value.isString() ? value.toString() : fallback;
}

QCoro::Task<QJsonObject> ApiCaller::fetchObjectOrEmpty(ApiRequest request, QString key) const
{
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    co_return readApiAnswer(verb, [&] { return objectUnderOrEmpty(response.json, key); });
}

QCoro::Task<QJsonObject> ApiCaller::fetchLists(ApiRequest request, QStringList keys, Absent absent) const
{
    const HttpVerb verb = request.verb;
    const ApiResponse response = co_await send(std::move(request));
    co_return readApiAnswer(verb, [&] { return listsUnder(response.json, keys, absent); });
}

QCoro::Task<QJsonObject> ApiCaller::fetchObjectAcceptingConflict(ApiRequest request) const
{
    std::optional<QJsonObject> conflict;
    const HttpVerb verb = request.verb;
    try {
        const ApiResponse response = co_await send(std::move(request));
        co_return readApiAnswer(verb, [&] { return requireObject(response.json, QStringLiteral("resposta")); });
    } catch (const RequestFailure& failure) {
        // A 409 with an object body becomes the answer; a 409 carrying a list, or a 500, is thrown
        // on unchanged.
        if (failure.status() != 409 || !failure.body().isObject())
            throw;
        conflict = failure.body().toObject();
    }
    co_return *conflict;
}

QCoro::Task<JsonList> ApiCaller::fetchListInChunks(
    std::function<ApiRequest(const QStringList&)> makeRequest, QStringList ids, QString key, qsizetype chunkSize) const
{
    JsonList all;
    // With 250 ids and a chunk of 100 the starts are 0, 100 and 200, and the last slice holds 50.
    // chunkSize must be above 0, as it is the step of the loop.
    for (qsizetype start = 0; start < ids.size(); start += chunkSize) {
        // The chunk and its request are named locals: a temporary inside the await is freed twice by GCC 12.
        const QStringList chunk = ids.mid(start, chunkSize);
        ApiRequest request = makeRequest(chunk);
        const ApiResponse response = co_await send(std::move(request));
        // One chunk without its list fails the whole call, so a partial result is not passed off
        // as complete.
        all.append(requireList(underKey(response.json, key), key, Absent::IsError));
    }
    co_return all;
}

QCoro::Task<QByteArray> ApiCaller::fetchBytes(ApiRequest request) const
{
    ApiRequest bytes = asBytesRequest(std::move(request));
    const ApiResponse response = co_await send(std::move(bytes));
    co_return response.body;
}

QCoro::Task<QByteArray> ApiCaller::fetchPdf(ApiRequest request) const
{
    try {
        ApiRequest bytes = asBytesRequest(std::move(request));
        const ApiResponse response = co_await send(std::move(bytes));
        co_return response.body;
    } catch (const RequestFailure& failure) {
        // Only the message is kept, so a caller that needs the status or the kind has to use
        // fetchBytes.
        throw PlainFailure(messageFromBytesResponse(failure));
    }
}

} // namespace oravela
