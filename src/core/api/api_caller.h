#pragma once

#include "core/api/api_request.h"
#include "core/api/http_client.h"
#include "core/api/request_failure.h"
#include "core/api/result_readers.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace oravela {

// Reads an answer: for a write, an answer of the wrong shape means the service did the work and answered
// something unreadable, so the shape error becomes an UnconfirmedWrite (still a ResponseTypeError).
template <typename Read> auto readApiAnswer(HttpVerb verb, Read read) -> decltype(read())
{
    if (verb == HttpVerb::Get)
        return read();
    try {
        return read();
    } catch (const ResponseTypeError& error) {
        throw UnconfirmedWrite(error.message());
    }
}

// An object answer whose list under a key came apart as records: `object` lacks that key when `records`
// holds them, and still has whatever the answer held there otherwise.
struct ObjectWithRecords
{
    QJsonObject object;
    std::optional<JsonList> records;
    // The request's recordReading of each of `records` (see ApiResponse::recordReadings).
    std::vector<char> readings;
};

// An object answer whose list under a key came in sight (see JsonRecords): `object` lacks that key when
// `records` holds them, and still has whatever the answer held there otherwise.
struct ObjectWithRecordsInSight
{
    QJsonObject object;
    std::optional<JsonRecords> records;
};

// A list of records with the request's recordRunReading of their runs (see ApiResponse::recordRunReadings):
// none when the answer's list was not read apart or a run's reading failed.
struct ListWithRuns
{
    JsonList records;
    std::vector<std::any> runs;
    // The request's join of those runs (see ApiResponse::recordRunsJoined), when it was asked one.
    std::any joined;
};

// What every service area shares: the HTTP client and one coroutine per result shape. An area's method
// is a plain function that describes its request and returns the task of one of these:
//
//     QCoro::Task<JsonList> NotificationApi::getNotifications(std::optional<bool> unreadOnly) const
//     {
//         return m_api.fetchList(ApiRequest::get(apiPath({u"notifications"}))
//                                    .withQuery(ApiQuery().add("limit", 30).flag("unread", unreadOnly)),
//                                "notifications");
//     }
//
// The caller only points at the client: the task it answers uses it until the end, so the caller (and the
// area holding it) must outlive the task. Areas live in the provider scope, which outlives every request.
class ApiCaller
{
public:
    explicit ApiCaller(HttpClient& http);

    HttpClient& http() const { return *m_http; }

    // Sends the request and answers the raw response.
    QCoro::Task<ApiResponse> send(ApiRequest request) const;

    // Object: the body must be a JSON object; answered as a copy.
    QCoro::Task<QJsonObject> fetchObject(ApiRequest request) const;
    // Object, its list of records under `key` read apart (a long one on the decoding threads).
    QCoro::Task<ObjectWithRecords> fetchObjectWithRecords(ApiRequest request, QString key) const;
    // fetchObjectWithRecords, the records in sight: counted and checked at once, each made when first read.
    QCoro::Task<ObjectWithRecordsInSight> fetchObjectWithRecordsInSight(ApiRequest request, QString key) const;
    // fetchList, the records in sight.
    QCoro::Task<JsonRecords> fetchRecordsInSight(
        ApiRequest request, QString key, Absent absent = Absent::IsError) const;
    // The object under `key`; a missing or non-object value is a type error.
    QCoro::Task<QJsonObject> fetchNested(ApiRequest request, QString key) const;
    // The object under `key`, or nullopt when it is absent or null.
    QCoro::Task<std::optional<QJsonObject>> fetchOptionalNested(ApiRequest request, QString key) const;
    // The list of records under `key` (the body itself when `key` is empty).
    QCoro::Task<JsonList> fetchList(ApiRequest request, QString key, Absent absent = Absent::IsError) const;
    // fetchList, `reading` asked of the records' runs as they are decoded (and the request's recordRunsJoin of
    // them, if any, once all are read).
    QCoro::Task<ListWithRuns> fetchListReadingRuns(
        ApiRequest request, QString key, RecordRunReading reading, Absent absent = Absent::IsError) const;
    // The text form of every element of the list under `key`.
    QCoro::Task<QStringList> fetchTexts(ApiRequest request, QString key, Absent absent = Absent::IsEmpty) const;
    // Nothing: the answer body is ignored.
    QCoro::Task<void> fetchNothing(ApiRequest request) const;
    // A text under `key`, or nullopt.
    QCoro::Task<std::optional<QString>> fetchText(ApiRequest request, QString key) const;
    // A number under `key` as an integer, the fraction dropped (0 when absent or not a number).
    QCoro::Task<qint64> fetchCount(ApiRequest request, QString key) const;
    // The text under `key`, or `fallback` when it is missing (send confirmations).
    QCoro::Task<QString> fetchTextOr(ApiRequest request, QString key, QString fallback) const;
    // The object under `key`; absent or null gives an empty object, another shape is a type error.
    QCoro::Task<QJsonObject> fetchObjectOrEmpty(ApiRequest request, QString key) const;
    // Several lists read from one answer, returned in a new object under the same keys (a missing key is
    // a type error unless `absent` says it counts as empty).
    QCoro::Task<QJsonObject> fetchLists(ApiRequest request, QStringList keys, Absent absent = Absent::IsError) const;
    // A 409 whose body is an object is an answer, not a failure: the body (or the 2xx body) is answered.
    QCoro::Task<QJsonObject> fetchObjectAcceptingConflict(ApiRequest request) const;
    // One GET per slice of at most `chunkSize` ids, one after the other, the lists under `key` joined in
    // order. No ids: no request and an empty list.
    QCoro::Task<JsonList> fetchListInChunks(std::function<ApiRequest(const QStringList&)> makeRequest, QStringList ids,
        QString key, qsizetype chunkSize = 100) const;
    // Any other shape: `map` turns the decoded body into the result (throwing ResponseTypeError on a
    // wrong shape).
    template <typename R> QCoro::Task<R> fetchMapped(ApiRequest request, std::function<R(const QJsonValue&)> map) const
    {
        const HttpVerb verb = request.verb;
        const ApiResponse response = co_await send(std::move(request));
        co_return readApiAnswer(verb, [&] { return map(response.json); });
    }
    // Exported files: the bytes (empty when there is no body); request failures pass through. Sent with the
    // PDF call options unless the request carries its own.
    QCoro::Task<QByteArray> fetchBytes(ApiRequest request) const;
    // PDF documents: the bytes; a request failure becomes a PlainFailure with the bytes error text
    // (messageFromBytesResponse); other failures pass through.
    QCoro::Task<QByteArray> fetchPdf(ApiRequest request) const;

private:
    HttpClient* m_http;
};

} // namespace oravela
