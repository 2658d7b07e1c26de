#include "core/api/http_client.h"

#include "core/api/api_config.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>

namespace oravela {

const Provider<HttpClient> httpClientProvider{"httpClientProvider", [](ProviderScope& scope) {
                                                  const ApiConfig& config = scope.read(apiConfigProvider);
                                                  return std::make_unique<HttpClient>(config.origin,
                                                                                      config.timeoutScale);
                                              }};

namespace {

QHttpMultiPart* buildMultipart(const MultipartForm& form, QObject* parent)
{
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const auto& [name, value] : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        multi->append(part);
    }
    for (const MultipartFile& file : form.files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file.field, file.fileName));
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       file.mimeType.isEmpty() ? QStringLiteral("application/octet-stream") : file.mimeType);
        part.setBody(file.bytes);
        multi->append(part);
    }
    return multi;
}

QJsonValue decodeBody(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return QJsonValue::Undefined;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return QString::fromUtf8(body);
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    return QJsonValue::Undefined;
}

} // namespace

HttpClient::HttpClient(QUrl origin, double timeoutScale, QObject* parent)
    : QObject(parent)
    , m_origin(std::move(origin))
    , m_timeoutScale(timeoutScale)
    , m_network(new QNetworkAccessManager(this))
{
}

HttpClient::~HttpClient() = default;

QUrl HttpClient::urlFor(const ApiRequest& request) const
{
    QString origin = m_origin.toString(QUrl::FullyEncoded);
    while (origin.endsWith(u'/'))
        origin.chop(1);
    QString text = origin + request.path;
    if (!request.query.isEmpty())
        text += u'?' + request.query.toUrlQuery().toString(QUrl::FullyEncoded);
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

QCoro::Task<ApiResponse> HttpClient::send(ApiRequest request)
{
    QNetworkRequest networkRequest(urlFor(request));
    networkRequest.setRawHeader("Accept", "application/json");
    if (request.channel == ApiChannel::Main)
        networkRequest.setRawHeader("X-Client-Platform", "windows");
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    const auto receive = request.options.receive.count();
    if (receive > 0)
        networkRequest.setTransferTimeout(std::max<int>(1, int(double(receive) * m_timeoutScale)));

    QByteArray payload;
    QHttpMultiPart* multipart = nullptr;
    if (request.form) {
        multipart = buildMultipart(*request.form, nullptr);
    } else if (request.rawBody) {
        payload = *request.rawBody;
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.rawContentType);
    } else if (request.body) {
        payload = request.body->isArray() ? QJsonDocument(request.body->toArray()).toJson(QJsonDocument::Compact)
                                          : QJsonDocument(request.body->toObject()).toJson(QJsonDocument::Compact);
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }

    QNetworkReply* reply = multipart
        ? m_network->sendCustomRequest(networkRequest, verbName(request.verb), multipart)
        : m_network->sendCustomRequest(networkRequest, verbName(request.verb), payload);
    if (multipart)
        multipart->setParent(reply);

    co_await qCoro(reply).waitForFinished();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid()) {
        const auto kind = reply->error() == QNetworkReply::OperationCanceledError
            ? RequestFailure::Kind::ReceiveTimeout
            : RequestFailure::Kind::ConnectionError;
        throw RequestFailure(kind, std::move(request), reply->errorString());
    }
    ApiResponse response;
    response.status = statusAttribute.toInt();
    response.body = reply->readAll();
    if (request.options.response == ResponseKind::Json)
        response.json = decodeBody(response.body);
    if (response.status < 200 || response.status > 299)
        throw RequestFailure(std::move(request), response.status, decodeBody(response.body), response.body);
    co_return response;
}

} // namespace oravela
