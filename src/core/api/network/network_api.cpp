/*
 * Turns calls about partner requests, referrals, device imports and concierge flows into HTTP
 * requests and hands them to m_api. The methods build a path from segments, add a query, JSON body
 * or form where needed, and name the key under which the answer holds its payload. They keep no
 * state between calls, so no order among them is enforced here.
 */
#include "core/api/network/network_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

QString sorvenaRequestPath(const QString& requestId, QStringView action = {})
{
    // An empty action leaves the last segment off: id "42" with "accept" ends in requests, 42,
    // accept, and without an action in requests, 42.
    return action.isEmpty() ? apiPath({ u"sorvena", u"requests", requestId })
                            : apiPath({ u"sorvena", u"requests", requestId, action });
}

} // namespace

const Provider<NetworkApi> networkApiProvider { "networkApiProvider", areaOnHttpClient<NetworkApi> };

NetworkApi::NetworkApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> NetworkApi::listSorvenaRequests(const QString& box, const std::optional<QString>& city) const
{
    // No city stays no city, while a city of only spaces becomes an empty string rather than a
    // missing value.
    const std::optional<QString> trimmedCity = city ? std::optional<QString>(city->trimmed()) : std::nullopt;
    return m_api.fetchList(ApiRequest::get(apiPath({ u"sorvena", u"requests" }))
                               .withQuery(ApiQuery().add("box", box).text("city", trimmedCity)),
        "requests");
}

QCoro::Task<QJsonObject> NetworkApi::getSorvenaMeta() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"sorvena", u"meta" })));
}

QCoro::Task<QJsonObject> NetworkApi::createSorvenaRequest(const QJsonObject& record) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"sorvena", u"requests" })).withBody(record), "request");
}

QCoro::Task<QJsonObject> NetworkApi::sorvenaAction(const QString& requestId, const QString& action) const
{
    // The action goes into the path unchecked, so the caller must pass one of the words listed in
    // the header.
    return m_api.fetchNested(ApiRequest::post(sorvenaRequestPath(requestId, action)), "request");
}

QCoro::Task<QJsonObject> NetworkApi::rateSorvenaRequest(
    const QString& requestId, int rating, const std::optional<QString>& review) const
{
    // The "review" key is sent either way: without a review it is an explicit JSON null, and an
    // empty review stays an empty string.
    const QJsonValue reviewValue = review ? QJsonValue(*review) : QJsonValue(QJsonValue::Null);
    return m_api.fetchNested(ApiRequest::post(sorvenaRequestPath(requestId, u"rate"))
                                 .withBody(QJsonObject { { "rating", rating }, { "review", reviewValue } }),
        "request");
}

QCoro::Task<QString> NetworkApi::getSorvenaAttachmentUrl(const QString& requestId, const QString& attachmentId) const
{
    // sorvenaRequestPath has room for one segment after the id, so this longer path is built
    // directly.
    return m_api.fetchMapped<QString>(
        ApiRequest::get(apiPath({ u"sorvena", u"requests", requestId, u"attachments", attachmentId })),
        [](const QJsonValue& body) { return requireTextUnder(body, QStringLiteral("download_url")); });
}

QCoro::Task<QJsonObject> NetworkApi::getReferral() const
{
    return m_api.fetchNested(ApiRequest::get(apiPath({ u"referrals" })), "data");
}

QCoro::Task<JsonList> NetworkApi::getDeviceImports() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"device-imports" }))
                               .withQuery(ApiQuery().add("status", QStringLiteral("unmatched"))),
        "imports");
}

QCoro::Task<QJsonObject> NetworkApi::uploadExamFile(const QByteArray& bytes, const QString& fileName) const
{
    // The last, empty member is the file's MIME type; encodeMultipart writes no Content-Type line
    // for a part whose type is empty.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"device-imports", u"upload" }))
                                 .withForm(MultipartForm().file({ "file", bytes, fileName, {} }))
                                 .withOptions(CallOptions::standard()),
        "import");
}

QCoro::Task<void> NetworkApi::linkDeviceImport(const QString& importId, const QString& patientId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"device-imports", importId, u"link" }))
                                  .withBody(QJsonObject { { "patient_id", patientId } }));
}

QCoro::Task<void> NetworkApi::discardDeviceImport(const QString& importId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"device-imports", importId, u"discard" })));
}

QCoro::Task<JsonList> NetworkApi::getProcedureConciergeResolved(const QString& procedureId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"procedures", procedureId, u"concierge-config" })), "flows");
}

} // namespace oravela
