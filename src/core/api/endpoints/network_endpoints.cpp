/*
 * Builds the requests for the "sorvena" partner network, the referral data, files imported from
 * devices and the resolved flows of a procedure. Calls about one network request take their path
 * from sorvenaRequestPath, apart from attachments, whose path is longer. The inherited fetch
 * helpers send the request and pick the part of the reply named by the given key. An imported file
 * can be uploaded, listed while unmatched, and then linked to a patient or discarded by its import
 * id.
 */
#include "core/api/endpoints/network_endpoints.h"

#include "core/api/request_failure.h"

namespace oravela {

namespace {

QString sorvenaRequestPath(const QString& requestId, QStringView action = {})
{
    // Without an action the path ends at the request id. The separate branch keeps an empty
    // segment from being added to it.
    return action.isEmpty() ? apiPath({ u"sorvena", u"requests", requestId })
                            : apiPath({ u"sorvena", u"requests", requestId, action });
}

QString downloadUrl(const QJsonValue& body)
{
    const QJsonValue url = requireObject(body, QStringLiteral("resposta")).value(u"download_url");
    // Missing, null and non-text values all fail here, so the caller never receives a blank URL in
    // place of an absent one.
    if (!url.isString())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"download_url\" não é um texto."));
    return url.toString();
}

} // namespace

QCoro::Task<JsonList> NetworkEndpoints::listSorvenaRequests(
    const QString& box, const std::optional<QString>& city) const
{
    // No city stays nullopt, while a given one loses its outer spaces: " Recife " becomes
    // "Recife", and a blank one becomes an empty string that is still set.
    const std::optional<QString> trimmedCity = city ? std::optional<QString>(city->trimmed()) : std::nullopt;
    return fetchList(ApiRequest::get(apiPath({ u"sorvena", u"requests" }))
                         .withQuery(ApiQuery().add("box", box).text("city", trimmedCity)),
        "requests");
}

QCoro::Task<QJsonObject> NetworkEndpoints::getSorvenaMeta() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"sorvena", u"meta" })));
}

QCoro::Task<QJsonObject> NetworkEndpoints::createSorvenaRequest(const QJsonObject& record) const
{
    return fetchNested(ApiRequest::post(apiPath({ u"sorvena", u"requests" })).withBody(record), "request");
}

QCoro::Task<QJsonObject> NetworkEndpoints::sorvenaAction(const QString& requestId, const QString& action) const
{
    // The action is used directly as the last path segment, so callers must pass a name the
    // service knows.
    return fetchNested(ApiRequest::post(sorvenaRequestPath(requestId, action)), "request");
}

QCoro::Task<QJsonObject> NetworkEndpoints::rateSorvenaRequest(
    const QString& requestId, int rating, const std::optional<QString>& review) const
{
    // A missing review is sent as an explicit null, so the key is present either way. A rating of
    // 5 without text gives rating 5 and review null.
    const QJsonValue reviewValue = review ? QJsonValue(*review) : QJsonValue(QJsonValue::Null);
    return fetchNested(ApiRequest::post(sorvenaRequestPath(requestId, u"rate"))
                           .withBody(QJsonObject { { "rating", rating }, { "review", reviewValue } }),
        "request");
}

QCoro::Task<QString> NetworkEndpoints::getSorvenaAttachmentUrl(
    const QString& requestId, const QString& attachmentId) const
{
    // The result is the address of the attachment, not its bytes, so the caller has to fetch the
    // file in a second step.
    return fetchMapped<QString>(
        ApiRequest::get(apiPath({ u"sorvena", u"requests", requestId, u"attachments", attachmentId })), downloadUrl);
}

QCoro::Task<QJsonObject> NetworkEndpoints::getReferral() const
{
    return fetchNested(ApiRequest::get(apiPath({ u"referrals" })), "data");
}

QCoro::Task<JsonList> NetworkEndpoints::getDeviceImports() const
{
    // The status is fixed, so imports in another state are not asked for.
    return fetchList(ApiRequest::get(apiPath({ u"device-imports" }))
                         .withQuery(ApiQuery().add("status", QStringLiteral("unmatched"))),
        "imports");
}

QCoro::Task<QJsonObject> NetworkEndpoints::uploadExamFile(const QByteArray& bytes, const QString& fileName) const
{
    // The file goes out as a multipart part named "file", with the last field of the part left at
    // its default.
    return fetchNested(ApiRequest::post(apiPath({ u"device-imports", u"upload" }))
                           .withForm(MultipartForm().file({ "file", bytes, fileName, {} }))
                           .withOptions(CallOptions::standard()),
        "import");
}

QCoro::Task<void> NetworkEndpoints::linkDeviceImport(const QString& importId, const QString& patientId) const
{
    // The import is named in the path and the patient in the body. Both ids are strings, so
    // swapping the arguments would still compile.
    return fetchNothing(ApiRequest::post(apiPath({ u"device-imports", importId, u"link" }))
                            .withBody(QJsonObject { { "patient_id", patientId } }));
}

QCoro::Task<void> NetworkEndpoints::discardDeviceImport(const QString& importId) const
{
    return fetchNothing(ApiRequest::post(apiPath({ u"device-imports", importId, u"discard" })));
}

QCoro::Task<JsonList> NetworkEndpoints::getProcedureConciergeResolved(const QString& procedureId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"procedures", procedureId, u"concierge-config" })), "flows");
}

} // namespace oravela
