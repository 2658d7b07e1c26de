#include "core/api/http_client.h"

#include "core/api/access_restricted_notifier.h"
#include "core/api/api_call_log.h"
#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/multipart_body.h"
#include "core/api/reply_finished.h"
#include "core/api/reply_timeouts.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/session_interceptors.h"
#include "core/api/session_rejections.h"
#include "core/api/single_send_body.h"
#include "core/api/write_action.h"
#include "core/config/build_config.h"
#include "core/json/json_piecewise_decode.h"
#include "core/state/provider_scope.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace oravela {

const Provider<HttpClient> httpClientProvider { "httpClientProvider", createHttpClient };

std::unique_ptr<HttpClient> createHttpClient(ProviderScope& scope)
{
    const ApiConfig& config = scope.read(apiConfigProvider);
    if (!isAllowedApiOrigin(config.origin)) {
        throw std::invalid_argument("the API origin must use https unless it is this machine's loopback: "
            + config.origin.toString().toStdString());
    }
    CachedSecureStorage& storage = scope.read(secureStorageProvider);
    ApiCallLog& callLog = scope.read(apiCallLogProvider);
    AccessRestrictedNotifier& accessRestricted = scope.read(accessRestrictedProvider);

    auto client = std::make_unique<HttpClient>(config.origin, config.timeoutScale);
    client->setOwnerSlot(&scope.read(requestOwnerSlotProvider));
    client->setWriteActionSlot(&scope.read(writeActionSlotProvider));
    auto legal = std::make_shared<LegalAcceptanceState>();
    client->addInterceptor(std::make_unique<SessionHeaderInterceptor>(storage, legal));
    client->addInterceptor(callLog.interceptor());
    client->addInterceptor(
        std::make_unique<ErrorBodyInterceptor>(accessRestricted, scope.read(sessionRejectionsProvider)));
    client->addInterceptor(std::make_unique<LegalAcceptanceRetryInterceptor>(*client, scope, legal));
    return client;
}

namespace {

bool isSuccess(int status) { return status >= 200 && status <= 299; }

struct DeleteLater
{
    void operator()(QObject* object) const { object->deleteLater(); }
};

std::any joinedRuns(const RecordRunsJoin& join, const JsonList& records, std::vector<std::any>& runs)
{
    try {
        return join(records, runs);
    } catch (...) {
        return {};
    }
}

// The decoded body; given a key, its list of records there comes out into the response's `records`, with
// the request's reading of each (see ApiResponse).
QJsonValue decodeBody(
    const QByteArray& body, const ApiRequest& request, bool success, ApiResponse& response, int sparedCores = 0)
{
    // Looked at through a view: trimming a body that ends in a line break copied all of it.
    if (QByteArrayView(body).trimmed().isEmpty())
        return QJsonValue::Undefined;
    if (success && request.recordsInSight && !request.recordsKey.isEmpty()) {
        if (std::optional<JsonRecords::Answer> answer = JsonRecords::fromAnswer(body, request.recordsKey)) {
            response.recordsInSight = std::move(answer->records);
            return answer->object;
        }
    }
    QJsonParseError error {};
    JsonWithRecords read;
    if (!success || request.recordsKey.isEmpty())
        read.document = decodeJsonPiecewise(body, &error, sparedCores);
    else if (request.recordRunReading)
        read = decodeJsonReadingRuns(body, request.recordsKey, &error, request.recordRunReading, sparedCores);
    else
        read = decodeJsonWithRecords(body, request.recordsKey, &error, request.recordReading, sparedCores);
    if (error.error != QJsonParseError::NoError)
        return QString::fromUtf8(body);
    response.records = std::move(read.records);
    response.recordReadings = std::move(read.readings);
    response.recordRunReadings = std::move(read.runReadings);
    if (request.recordRunsJoin && response.records)
        response.recordRunsJoined = joinedRuns(request.recordRunsJoin, *response.records, response.recordRunReadings);
    const QJsonDocument& document = read.document;
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue::Undefined;
}

RequestFailure::Kind kindOf(QNetworkReply::NetworkError error)
{
    using Kind = RequestFailure::Kind;
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return Kind::Cancelled;
    case QNetworkReply::TimeoutError:
        return Kind::ConnectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::BadCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    // A write whose connection dropped: its body refused to be sent a second time.
    case QNetworkReply::ContentReSendError:
        return Kind::ConnectionError;
    default:
        return Kind::Other;
    }
}

// Whether the service may have received the whole request before it failed without an answer.
bool sentBeforeFailing(QNetworkReply::NetworkError error, const ReplyTimeouts& timeouts)
{
    switch (error) {
    case QNetworkReply::ContentReSendError:
        return true; // Qt wanted to send it again: it had gone out
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return false;
    default:
        return timeouts.requestSent();
    }
}

// The answer as its reply gives it, the body not decoded yet: a time-out, a failure without an answer and a
// success cut on its way are thrown here.
ApiResponse undecodedAnswer(QNetworkReply& reply, const ReplyTimeouts& timeouts, ApiRequest& request)
{
    if (const auto expired = timeouts.expired()) {
        throw RequestFailure(
            *expired, std::move(request), QStringLiteral("The request timed out."), timeouts.requestSent());
    }
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An aborted reply is closed, even when its head had arrived: nothing of it may be read.
    if (!statusAttribute.isValid() || !reply.isOpen()) {
        const bool sent = sentBeforeFailing(reply.error(), timeouts);
        throw RequestFailure(kindOf(reply.error()), std::move(request), reply.errorString(), sent);
    }
    ApiResponse response;
    response.status = statusAttribute.toInt();
    response.body = reply.readAll();
    // A success whose body was cut on the way: the service did the work, and what it answered is lost.
    if (isSuccess(response.status) && reply.error() != QNetworkReply::NoError) {
        throw RequestFailure(RequestFailure::Kind::ConnectionError, std::move(request),
            QStringLiteral("The answer ended before its end."), true);
    }
    return response;
}

// The answer with its body decoded; a failure is thrown with what its body said.
ApiResponse decodedAnswer(ApiResponse response, ApiRequest request)
{
    const bool success = isSuccess(response.status);
    const bool json = request.options.response == ResponseKind::Json;
    // A failure's body stays whole for the failure phases that read it.
    if (json)
        response.json = decodeBody(response.body, request, success, response);
    if (!success) {
        // A bytes request keeps its error body as bytes only.
        throw RequestFailure(
            std::move(request), response.status, json ? response.json : QJsonValue::Undefined, response.body);
    }
    return response;
}

// Shorter answers decode in less time than a hop to another thread and back takes.
constexpr qsizetype asideDecodeFrom = 256 * 1024;

bool decodesAside(const ApiResponse& answer, const ApiRequest& request)
{
    return (request.whileDecoding || request.decodeAside) && request.options.response == ResponseKind::Json
        && isSuccess(answer.status) && answer.body.size() >= asideDecodeFrom;
}

// What decoding reads of a request, copied for the thread that decodes.
ApiRequest decodingPart(const ApiRequest& request)
{
    ApiRequest part;
    part.recordsKey = request.recordsKey;
    part.recordsInSight = request.recordsInSight;
    part.recordReading = request.recordReading;
    part.recordRunReading = request.recordRunReading;
    part.recordRunsJoin = request.recordRunsJoin;
    return part;
}

// A path value of "." or ".." cannot travel as data: URL handling decodes "%2E" and drops dot segments,
// which would send the request to another path. An empty or blank value would name the collection (or
// a path nobody serves) instead of one record.
bool hasUnsendableSegment(const QUrl& url)
{
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
    // The first piece is the empty text before the leading slash.
    return std::any_of(segments.cbegin() + 1, segments.cend(), [](const QString& segment) {
        return segment == u"." || segment == u".." || QUrl::fromPercentEncoding(segment.toLatin1()).trimmed().isEmpty();
    });
}

QByteArray jsonPayload(const QJsonValue& body)
{
    return body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                          : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
}

// The bytes and type of a request's body; a write without one still sends an empty body, which is what keeps
// Qt from sending it a second time (see SingleSendBody).
struct OutgoingBody
{
    QByteArray bytes;
    QByteArray contentType;
};

std::optional<OutgoingBody> outgoingBody(const ApiRequest& request, const QNetworkRequest& networkRequest)
{
    if (request.form) {
        MultipartBody multipart = encodeMultipart(*request.form);
        return OutgoingBody { std::move(multipart.bytes), std::move(multipart.contentType) };
    }
    if (request.rawBody) {
        const QByteArray type
            = networkRequest.hasRawHeader("Content-Type") ? QByteArray() : request.rawContentType.toUtf8();
        return OutgoingBody { *request.rawBody, type };
    }
    if (request.body)
        return OutgoingBody { jsonPayload(*request.body), "application/json" };
    if (isWriteVerb(request.verb))
        return OutgoingBody {};
    return std::nullopt;
}

} // namespace

HttpClient::HttpClient(QUrl origin, double timeoutScale, QObject* parent)
    : QObject(parent)
    , m_origin(std::move(origin))
    , m_timeoutScale(timeoutScale)
{
}

HttpClient::~HttpClient()
{
    // Requests still on the way end as cancelled, so no caller waits forever; none is sent again.
    m_closing = true;
    // Those being decoded first, while every part of this client is still there for the callers resumed.
    m_aside.cutShort();
    if (!m_network)
        return;
    const QList<QNetworkReply*> replies = m_network->findChildren<QNetworkReply*>();
    // Every unfinished one, a failed one too: its finish would not come once the manager is gone.
    for (QNetworkReply* reply : replies)
        endReply(reply);
}

// Made on the first request: until then (a login page nobody has used yet) nothing of it is paid for.
QNetworkAccessManager& HttpClient::network()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return *m_network;
}

void HttpClient::addInterceptor(std::unique_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QUrl HttpClient::urlFor(const ApiRequest& request) const
{
    if (request.channel == ApiChannel::Presigned)
        return request.absoluteUrl;
    QString origin = m_origin.toString(QUrl::FullyEncoded);
    while (origin.endsWith(u'/'))
        origin.chop(1);
    QString text = origin + request.path;
    if (!request.query.isEmpty())
        text += u'?' + request.query.toUrlQuery().toString(QUrl::FullyEncoded);
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

CallOptions HttpClient::scaled(CallOptions options) const
{
    const auto scale = [this](std::chrono::milliseconds limit) {
        if (limit.count() <= 0)
            return std::chrono::milliseconds(0);
        return std::chrono::milliseconds(std::max<qint64>(1, std::llround(double(limit.count()) * m_timeoutScale)));
    };
    options.connect = scale(options.connect);
    options.send = scale(options.send);
    options.receive = scale(options.receive);
    options.answer = scale(options.answer);
    return options;
}

QNetworkRequest HttpClient::networkRequestFor(const ApiRequest& request) const
{
    QNetworkRequest networkRequest(urlFor(request));
    // Cookies are never kept or sent: the session travels in headers only.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    switch (request.channel) {
    case ApiChannel::Main:
        networkRequest.setRawHeader("Accept", "application/json");
        networkRequest.setRawHeader("X-Client-Platform", "windows");
        break;
    case ApiChannel::Public:
        networkRequest.setRawHeader("Accept", "application/json");
        break;
    case ApiChannel::Pharmacy:
        networkRequest.setRawHeader("Accept", "application/json");
        if (!request.bearerToken.isEmpty())
            networkRequest.setRawHeader("Authorization", "Bearer " + request.bearerToken.toUtf8());
        break;
    case ApiChannel::Presigned:
        break;
    }
    // A request that carries a bearer token never follows a redirect to another origin.
    if (request.channel == ApiChannel::Main || request.channel == ApiChannel::Pharmacy) {
        networkRequest.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    return networkRequest;
}

QCoro::Task<ApiResponse> HttpClient::send(ApiRequest request)
{
    // A caller resumed by the cancellations of the destructor may ask again: it is cancelled too, before
    // anything reads the owner or key slots, which may be gone already.
    if (m_closing)
        return transmit(std::move(request));
    // Taken now, while the sender's guard is alive: the chain may wait before the request goes out.
    if (!request.owned && m_owners && m_owners->current()) {
        request.owner = m_owners->current();
        request.owned = true;
    }
    // The sender goes on inside the try it sent this in: what it writes after the answer belongs to it too.
    if (m_writeKeys && !request.attempt)
        request.attempt = m_writeKeys->currentAttempt();
    // Drawn now too: the key belongs to the user action that is sending.
    if (isWriteVerb(request.verb) && request.channel != ApiChannel::Presigned
        && !request.hasHeader(idempotencyKeyHeader)) {
        request.setHeader(idempotencyKeyHeader, m_writeKeys ? m_writeKeys->keyFor(request) : newIdempotencyKey());
    }
    if (request.channel == ApiChannel::Main && !m_interceptors.empty())
        return sendThroughChain(std::move(request));
    return transmit(std::move(request));
}

QCoro::Task<ApiResponse> HttpClient::sendThroughChain(ApiRequest request)
{
    for (const auto& interceptor : m_interceptors) {
        if (interceptor->hasRequestPhase()) {
            auto awaitedRequest = co_await interceptor->onRequest(std::move(request));
            request = std::move(awaitedRequest);
        }
    }
    std::optional<RequestFailure> failure;
    try {
        ApiResponse response = co_await transmit(request);
        for (const auto& interceptor : m_interceptors)
            interceptor->onAnswer(request, response);
        co_return response;
    } catch (const RequestFailure& caught) {
        failure.emplace(caught);
    }
    FailureOutcome outcome(std::move(*failure));
    for (const auto& interceptor : m_interceptors) {
        auto* pending = std::get_if<RequestFailure>(&outcome);
        if (!pending)
            break;
        if (interceptor->hasFailurePhase()) {
            auto awaitedOutcome = co_await interceptor->onFailure(std::move(*pending));
            outcome = std::move(awaitedOutcome);
        }
    }
    if (auto* resolved = std::get_if<ApiResponse>(&outcome))
        co_return std::move(*resolved);
    throw std::get<RequestFailure>(std::move(outcome));
}

QCoro::Task<ApiResponse> HttpClient::transmit(ApiRequest request)
{
    if (m_closing || (request.owned && !request.owner))
        throw RequestFailure(RequestFailure::Kind::Cancelled, std::move(request));
    const QNetworkRequest networkRequest = networkRequestFor(request);
    if (request.channel != ApiChannel::Presigned && hasUnsendableSegment(networkRequest.url()))
        throw RequestFailure(RequestFailure::Kind::Other, std::move(request), QStringLiteral("Invalid path."));
    const QByteArray verb = verbName(request.verb);
    std::optional<OutgoingBody> body = outgoingBody(request, networkRequest);
    using Upload = ReplyTimeouts::Upload;
    const Upload upload = !body ? Upload::none : (body->bytes.isEmpty() ? Upload::silent : Upload::body);
    QNetworkReply* reply = nullptr;
    if (!body) {
        // Plain reads take Qt's own GET operation: the custom-verb path costs about a fifth more per request.
        reply = verb == "GET" ? network().get(networkRequest) : network().sendCustomRequest(networkRequest, verb);
    } else {
        QNetworkRequest withBody = networkRequest;
        if (!body->contentType.isEmpty())
            withBody.setRawHeader("Content-Type", body->contentType);
        if (!withBody.hasRawHeader("Content-Length"))
            withBody.setHeader(QNetworkRequest::ContentLengthHeader, body->bytes.size());
        auto* device = new SingleSendBody(std::move(body->bytes));
        reply = network().sendCustomRequest(withBody, verb, device);
        device->setParent(reply);
    }
    if (request.owner)
        connect(
            request.owner, &QObject::destroyed, reply, [reply] { abortReply(reply); }, Qt::QueuedConnection);
    if (request.uploadProgress)
        connect(reply, &QNetworkReply::uploadProgress, reply, request.uploadProgress);
    const auto* timeouts = new ReplyTimeouts(reply, scaled(request.options), upload);
    // Named first: a temporary with a destructor in a co_await operand is destroyed twice by GCC 12.
    ReplyFinished finished(reply, m_writeKeys, request.attempt);
    co_await finished;
    std::unique_ptr<QNetworkReply, DeleteLater> owned(reply);
    ApiResponse answer = undecodedAnswer(*reply, *timeouts, request);
    if (!decodesAside(answer, request))
        co_return decodedAnswer(std::move(answer), std::move(request));
    // Nothing more is read of it: this client may go away while the body is decoded.
    owned.reset();
    QCoro::Task<ApiResponse> decoding = decodedAside(std::move(answer), std::move(request));
    co_return co_await std::move(decoding);
}

QCoro::Task<ApiResponse> HttpClient::decodedAside(ApiResponse answer, ApiRequest request)
{
    auto decoded = std::make_shared<ApiResponse>(std::move(answer));
    // A UI thread with work of its own meanwhile keeps its core: readers on every core would slow that work,
    // which whoever awaits the answer waits for too.
    const int spared = request.whileDecoding ? 1 : 0;
    AsideRunner::Run running = m_aside.run([decoded, part = decodingPart(request), spared] {
        decoded->json = decodeBody(decoded->body, part, true, *decoded, spared);
    });
    running.resumeThrough([slot = m_writeKeys, attempt = request.attempt](
                              std::coroutine_handle<> sender) { resumeInAttempt(slot, attempt, sender); });
    if (request.whileDecoding)
        request.whileDecoding();
    // Cut short by this client's destructor: its requests end as cancelled.
    if (!co_await running)
        throw RequestFailure(RequestFailure::Kind::Cancelled, std::move(request));
    co_return std::move(*decoded);
}

} // namespace oravela

#include "moc_http_client.cpp"
