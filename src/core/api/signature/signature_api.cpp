/*
 * Builds the requests for listing, making, asking for and deciding signatures and hands each to
 * ApiCaller, whose fetch call sets the shape of the answer: object, nested object, list, bytes or
 * nothing. Documents are addressed by their own id, prescriptions by patient and prescription id.
 * Signing is local or through a cloud provider, which changes the body and the call options. The
 * incoming, decide and signed PDF calls work on signature requests, kept under separate paths for
 * documents and prescriptions. The methods are not coroutines: they build the request at once and
 * return ApiCaller's task.
 */
#include "core/api/signature/signature_api.h"

#include "core/api/area_provider.h"
#include "core/api/call_options.h"

namespace oravela {

namespace {

// Shared by the sign, signer and signature request calls, so a prescription is addressed below its
// patient: ids 7 and 31 with sign-local give the segments patients, 7, prescriptions, 31,
// sign-local.
QString prescriptionActionPath(const QString& patientId, const QString& prescriptionId, QStringView action)
{
    return apiPath({ u"patients", patientId, u"prescriptions", prescriptionId, action });
}

QJsonObject localSignBody(const std::optional<QString>& printTemplateId)
{
    return JsonBody().opt("print_template_id", printTemplateId);
}

// No new code from the provider: the service reuses the authorisation it keeps for this user.
QJsonObject cloudSignBody(const std::optional<QString>& printTemplateId)
{
    // Both fields carry the same fixed word; only the template id varies between calls.
    return JsonBody()
        .put("code", QStringLiteral("session"))
        .put("code_verifier", QStringLiteral("session"))
        .opt("print_template_id", printTemplateId);
}

// The single place where the four cloud calls get their body and CallOptions::cloudSign(), so a
// change here reaches both providers, for documents and prescriptions alike.
ApiRequest cloudSign(QString path, const std::optional<QString>& printTemplateId)
{
    return ApiRequest::post(std::move(path))
        .withBody(cloudSignBody(printTemplateId))
        .withOptions(CallOptions::cloudSign());
}

QJsonObject signatureRequestBody(qint64 signerId, const std::optional<QString>& note)
{
    // The signer travels in the body as a qint64, while document, prescription and request ids are
    // strings in the path.
    return JsonBody().put("signer_id", signerId).text("note", note);
}

// The service gets one of two words: true gives "approve", false gives "deny". There is no
// undecided value, so the caller must have an answer before calling.
QJsonObject decisionBody(bool approve)
{
    return QJsonObject { { "decision", approve ? QStringLiteral("approve") : QStringLiteral("deny") } };
}

} // namespace

const Provider<SignatureApi> signatureApiProvider { "signatureApiProvider", areaOnHttpClient<SignatureApi> };

SignatureApi::SignatureApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> SignatureApi::getDigitalSignatures(const std::optional<QString>& q,
    const std::optional<QString>& status, const std::optional<QString>& patientId) const
{
    // The filters are optional, and the list is taken from the answer's "signatures" field. Unlike
    // the signer and incoming lists, this call leaves fetchList's handling of an absent list at
    // its default.
    return m_api.fetchList(ApiRequest::get(apiPath({ u"signatures" }))
                               .withQuery(ApiQuery().text("q", q).opt("status", status).opt("patient_id", patientId)),
        "signatures");
}

QCoro::Task<QJsonObject> SignatureApi::getDigitalSignature(const QString& signatureId) const
{
    // The record is read from the "signature" field of the answer; createDigitalSignature asks for
    // the whole object instead.
    return m_api.fetchNested(ApiRequest::get(apiPath({ u"signatures", signatureId })), "signature");
}

QCoro::Task<QJsonObject> SignatureApi::createDigitalSignature(const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"signatures" })).withBody(record));
}

QCoro::Task<void> SignatureApi::deleteDigitalSignature(const QString& signatureId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"signatures", signatureId })));
}

QCoro::Task<QJsonObject> SignatureApi::getVidaasConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"vidaas", u"config" })));
}

QCoro::Task<QJsonObject> SignatureApi::getBirdIdConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"birdid", u"config" })));
}

QCoro::Task<QJsonObject> SignatureApi::getLocalPadesConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"pades", u"local", u"config" })));
}

QCoro::Task<QJsonObject> SignatureApi::signDocumentLocal(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"documents", documentId, u"sign-local" }))
                                 .withBody(localSignBody(printTemplateId)));
}

QCoro::Task<QJsonObject> SignatureApi::signPrescriptionLocal(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    // Same body as signDocumentLocal; only the path differs, so a change to localSignBody reaches
    // both.
    return m_api.fetchObject(ApiRequest::post(prescriptionActionPath(patientId, prescriptionId, u"sign-local"))
                                 .withBody(localSignBody(printTemplateId)));
}

QCoro::Task<QJsonObject> SignatureApi::signDocumentVidaas(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    // The last path segment alone selects the provider; body and options are the same for
    // sign-vidaas and sign-birdid.
    return m_api.fetchObject(cloudSign(apiPath({ u"documents", documentId, u"sign-vidaas" }), printTemplateId));
}

QCoro::Task<QJsonObject> SignatureApi::signDocumentBirdId(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchObject(cloudSign(apiPath({ u"documents", documentId, u"sign-birdid" }), printTemplateId));
}

QCoro::Task<QJsonObject> SignatureApi::signPrescriptionVidaas(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchObject(
        cloudSign(prescriptionActionPath(patientId, prescriptionId, u"sign-vidaas"), printTemplateId));
}

QCoro::Task<QJsonObject> SignatureApi::signPrescriptionBirdId(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchObject(
        cloudSign(prescriptionActionPath(patientId, prescriptionId, u"sign-birdid"), printTemplateId));
}

QCoro::Task<JsonList> SignatureApi::getDocumentSigners(const QString& documentId) const
{
    // Absent::IsEmpty is passed for the signer and incoming lists alike; keep the document and
    // prescription versions in step.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"documents", documentId, u"signature-signers" })), "signers", Absent::IsEmpty);
}

QCoro::Task<JsonList> SignatureApi::getPrescriptionSigners(
    const QString& patientId, const QString& prescriptionId) const
{
    return m_api.fetchList(ApiRequest::get(prescriptionActionPath(patientId, prescriptionId, u"signature-signers")),
        "signers", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> SignatureApi::requestDocumentSignature(
    const QString& documentId, qint64 signerId, const std::optional<QString>& note) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"documents", documentId, u"signature-requests" }))
                                 .withBody(signatureRequestBody(signerId, note)));
}

QCoro::Task<QJsonObject> SignatureApi::requestPrescriptionSignature(
    const QString& patientId, const QString& prescriptionId, qint64 signerId, const std::optional<QString>& note) const
{
    return m_api.fetchObject(ApiRequest::post(prescriptionActionPath(patientId, prescriptionId, u"signature-requests"))
                                 .withBody(signatureRequestBody(signerId, note)));
}

QCoro::Task<JsonList> SignatureApi::getIncomingDocumentSignatureRequests() const
{
    // These requests go with decideDocumentSignatureRequest and getSignedDocumentPdf, which use
    // the same document-signature-requests path; their ids do not belong in the prescription
    // calls.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"document-signature-requests", u"incoming" })), "requests", Absent::IsEmpty);
}

QCoro::Task<JsonList> SignatureApi::getIncomingSignatureRequests() const
{
    // Despite the general name, this lists prescription requests only, just as
    // decideSignatureRequest decides only those.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"prescription-signature-requests", u"incoming" })), "requests", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> SignatureApi::decideDocumentSignatureRequest(const QString& requestId, bool approve) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"document-signature-requests", requestId, u"decide" }))
                                 .withBody(decisionBody(approve)));
}

QCoro::Task<QJsonObject> SignatureApi::decideSignatureRequest(const QString& requestId, bool approve) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"prescription-signature-requests", requestId, u"decide" }))
                                 .withBody(decisionBody(approve)));
}

QCoro::Task<QByteArray> SignatureApi::getSignedDocumentPdf(const QString& requestId) const
{
    // The id is the signature request's, not the document's, and the answer is fetched as bytes
    // instead of JSON.
    return m_api.fetchBytes(ApiRequest::get(apiPath({ u"document-signature-requests", requestId, u"signed-pdf" })));
}

QCoro::Task<QByteArray> SignatureApi::getSignedPrescriptionPdf(const QString& requestId) const
{
    return m_api.fetchBytes(ApiRequest::get(apiPath({ u"prescription-signature-requests", requestId, u"signed-pdf" })));
}

} // namespace oravela
