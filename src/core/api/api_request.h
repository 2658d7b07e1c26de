#pragma once

#include "core/api/call_options.h"
#include "core/json/json_piecewise_decode.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace oravela {

enum class HttpVerb { Get, Post, Put, Patch, Delete };
QByteArray verbName(HttpVerb verb);

// "/v1/" followed by the segments, each percent-encoded as one segment: a value holding "/", "?" or "#"
// can never change the path. A value that is exactly "." or ".." is refused by the client when sent (URL
// handling would drop it as a dot segment), and so is an empty or blank one.
QString apiPath(std::initializer_list<QStringView> segments);
QString apiPath(const QStringList& segments);
QString encodePathSegment(QStringView segment);

// Query parameters, added only when set. Keys keep the order they were added in.
class ApiQuery
{
public:
    // Always sent.
    ApiQuery& add(const QString& key, const QString& value);
    ApiQuery& add(const QString& key, qint64 value);
    // Sent when present.
    ApiQuery& opt(const QString& key, const std::optional<QString>& value);
    ApiQuery& opt(const QString& key, const std::optional<qint64>& value);
    ApiQuery& opt(const QString& key, const std::optional<double>& value);
    // Sent when present and not empty (search texts and the like).
    ApiQuery& text(const QString& key, const std::optional<QString>& value);
    // 1 when true, left out when false or absent.
    ApiQuery& flag(const QString& key, std::optional<bool> value);
    // "true"/"false" when present.
    ApiQuery& word(const QString& key, std::optional<bool> value);
    // 1/0 when present.
    ApiQuery& bit(const QString& key, std::optional<bool> value);
    // key + "[]" once per element; nothing for an empty list.
    ApiQuery& list(const QString& key, const QStringList& values);
    // One comma-separated value; nothing for an empty list.
    ApiQuery& joined(const QString& key, const QStringList& values);
    // yyyy-MM-dd when present and valid.
    ApiQuery& date(const QString& key, const std::optional<QDate>& value);

    bool isEmpty() const { return m_items.isEmpty(); }
    const QList<QPair<QString, QString>>& items() const { return m_items; }
    QUrlQuery toUrlQuery() const;

private:
    QList<QPair<QString, QString>> m_items;
};

// A JSON body built key by key.
class JsonBody
{
public:
    JsonBody() = default;
    explicit JsonBody(QJsonObject base);

    JsonBody& put(const QString& key, const QJsonValue& value);
    // Present values only.
    JsonBody& opt(const QString& key, const std::optional<QString>& value);
    JsonBody& opt(const QString& key, const std::optional<qint64>& value);
    JsonBody& opt(const QString& key, const std::optional<double>& value);
    JsonBody& opt(const QString& key, const std::optional<bool>& value);
    JsonBody& opt(const QString& key, const std::optional<QJsonValue>& value);
    // Present and not empty.
    JsonBody& text(const QString& key, const std::optional<QString>& value);
    JsonBody& map(const QString& key, const QJsonObject& value); // only when not empty
    JsonBody& date(const QString& key, const std::optional<QDate>& value); // yyyy-MM-dd

    QJsonObject toObject() const { return m_object; }
    operator QJsonObject() const { return m_object; }

private:
    QJsonObject m_object;
};

// Body values: integer ids as a JSON list; an optional value as itself or JSON null.
QJsonArray integerArray(const QList<qint64>& values);
template <typename T> QJsonValue valueOrNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

struct MultipartFile
{
    QString field;
    QByteArray bytes;
    QString fileName;
    QString mimeType; // empty: the part carries no Content-Type
};

// A file the user picked: its bytes and name.
struct PickedFile
{
    QByteArray bytes;
    QString fileName;
};

struct MultipartForm
{
    QList<QPair<QString, QString>> fields;
    QList<MultipartFile> files;

    MultipartForm& field(const QString& name, const QString& value);
    MultipartForm& file(MultipartFile part);
    // One part per file under the same name, in order ("files[]").
    MultipartForm& addFiles(const QString& name, const QList<PickedFile>& picked);
};

// The form of a patient registration with files: "payload" (the answers as JSON text), one part
// "custom_field_files[<key>]" per custom-field file, in the given order, and "identity_document" when given.
// The parts carry no Content-Type.
MultipartForm patientRegistrationBody(const QJsonObject& answers,
    const QList<QPair<QString, PickedFile>>& customFieldFiles, const std::optional<PickedFile>& identityDocument);

// Which client sends the request.
enum class ApiChannel {
    Main, // session headers, call log, error interceptors
    Public, // no session headers, no call log
    Pharmacy, // only the pharmacist's bearer token
    Presigned, // an absolute storage address: only the caller's headers
};

struct WriteAttempt;

// Description of one request of the service API. Area methods build one and hand it to their ApiCaller.
struct ApiRequest
{
    HttpVerb verb = HttpVerb::Get;
    QString path; // already encoded, starting with /v1/
    QUrl absoluteUrl; // the presigned channel's address (path and origin unused)
    ApiQuery query;
    std::optional<QJsonValue> body;
    std::optional<MultipartForm> form;
    std::optional<QByteArray> rawBody; // sent as is, with rawContentType
    QString rawContentType;
    CallOptions options;
    ApiChannel channel = ApiChannel::Main;
    QString bearerToken; // the pharmacy channel's token
    QList<QPair<QByteArray, QByteArray>> headers; // set by the caller (the transport adds its own)
    QVariantMap extras; // values that travel with the request and are not sent
    // Told the bytes sent so far and the total while the body goes out.
    std::function<void(qint64, qint64)> uploadProgress;
    // The object the request belongs to: its destruction aborts the request (see RequestOwnerGuard).
    QPointer<QObject> owner;
    bool owned = false;
    // The try of a user action it was sent in (see WriteActionGuard): its sender is resumed inside it.
    std::shared_ptr<WriteAttempt> attempt;
    // The key of a list of records in the answer's object that the caller reads as records (see
    // ApiResponse::records): a long one is then read on the decoding threads and never joined into the json.
    QString recordsKey;
    // Set, a successful answer's list under recordsKey comes as JsonRecords (ApiResponse::recordsInSight): read
    // and counted at once, each record made when first read.
    bool recordsInSight = false;
    // Asked of each of those records as it is decoded, on the decoding threads (see RecordReading in
    // core/json/json_piecewise_decode.h); its answers come in ApiResponse::recordReadings.
    std::function<char(const QJsonObject&)> recordReading;
    // Asked of each run of those records as it is decoded, as RecordRunReading says, in place of recordReading;
    // its answers come in ApiResponse::recordRunReadings.
    RecordRunReading recordRunReading;
    // Asked of those runs' readings once all are read, on the decoding thread (see RecordRunsJoin); its answer
    // comes in ApiResponse::recordRunsJoined.
    RecordRunsJoin recordRunsJoin;
    // Given, a long successful answer is decoded on a thread of its own and this is called on the UI thread
    // meanwhile: a page with work of its own before it needs the answer's data does that work then (the
    // reading leaves it a core).
    std::function<void()> whileDecoding;
    // Set, a long successful answer is decoded on a thread of its own without a hook: the UI thread is free
    // meanwhile, to paint the first frame of a page whose answer came while it was made.
    bool decodeAside = false;

    static ApiRequest get(QString path) { return make(HttpVerb::Get, std::move(path)); }
    static ApiRequest post(QString path) { return make(HttpVerb::Post, std::move(path)); }
    static ApiRequest put(QString path) { return make(HttpVerb::Put, std::move(path)); }
    static ApiRequest patch(QString path) { return make(HttpVerb::Patch, std::move(path)); }
    static ApiRequest del(QString path) { return make(HttpVerb::Delete, std::move(path)); }

    ApiRequest& withQuery(ApiQuery q)
    {
        query = std::move(q);
        return *this;
    }
    ApiRequest& withBody(QJsonValue b)
    {
        body = std::move(b);
        return *this;
    }
    ApiRequest& withBody(const JsonBody& b) { return withBody(QJsonValue(b.toObject())); }
    ApiRequest& withForm(MultipartForm f)
    {
        form = std::move(f);
        options = CallOptions::upload();
        return *this;
    }
    ApiRequest& withOptions(CallOptions o)
    {
        options = o;
        return *this;
    }
    // The public client: no session headers, no call log; the call's own time-outs.
    ApiRequest& asPublic();
    // The pharmacist's client: "Authorization" only when the token is not empty; the call's own time-outs.
    ApiRequest& asPharmacy(QString token);
    ApiRequest& withHeader(QByteArray name, QByteArray value)
    {
        headers.append({ std::move(name), std::move(value) });
        return *this;
    }
    // Replaces any header of that name (compared without case).
    ApiRequest& setHeader(const QByteArray& name, const QByteArray& value);
    // The header's value, empty when it is not set.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;

private:
    static ApiRequest make(HttpVerb verb, QString path)
    {
        ApiRequest request;
        request.verb = verb;
        request.path = std::move(path);
        return request;
    }
};

} // namespace oravela
