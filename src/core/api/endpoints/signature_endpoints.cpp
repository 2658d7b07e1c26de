/*
 * Builds the requests for stored signature records, provider settings, signing of documents and
 * prescriptions, and signature requests that a signer approves or denies. No method is a coroutine
 * itself: it puts together path, body and options, then returns the task of a fetch call from the
 * base class. Document and prescription variants share their body helpers and differ in the path.
 * Cloud signing goes through cloudSign, which adds the long limits, while local signing keeps the
 * default options.
 */
#include "core/api/endpoints/signature_endpoints.h"

#include <chrono>

namespace oravela {

namespace {

using namespace std::chrono_literals;

// A cloud signature waits on the provider: long limits for connecting, sending and receiving alike.
CallOptions cloudSignOptions() { return { 180s, 180s, 180s, ResponseKind::Json }; }

// A prescription is addressed beneath its patient, so both ids are needed where a document needs
// just its own. Ids "p1" and "r9" with u"sign-local" give the segments patients, p1,
// prescriptions, r9, sign-local.
QString prescriptionPath(const QString& patientId, const QString& prescriptionId, QStringView action)
{
    return apiPath({ u"patients", patientId, u"prescriptions", prescriptionId, action });
}

// Carries the template choice alone, without the two session fields that cloudSignBody adds.
QJsonObject localSignBody(const std::optional<QString>& printTemplateId)
{
    return JsonBody().opt("print_template_id", printTemplateId);
}

// "session" asks the service to sign with the provider authorization it already holds for the user.
QJsonObject cloudSignBody(const std::optional<QString>& printTemplateId)
{
    return JsonBody()
        .put("code", QStringLiteral("session"))
        .put("code_verifier", QStringLiteral("session"))
        .opt("print_template_id", printTemplateId);
}

// Shared by both cloud providers: the last path segment, sign-vidaas or sign-birdid, is what
// selects the provider, while body and limits are the same. A new cloud call built without this
// helper would lose the long limits.
ApiRequest cloudSign(QString path, const std::optional<QString>& printTemplateId)
{
    return ApiRequest::post(std::move(path)).withBody(cloudSignBody(printTemplateId)).withOptions(cloudSignOptions());
}

// The signer is a qint64, unlike the document, prescription and request ids, which are strings.
QJsonObject signatureRequestBody(qint64 signerId, const std::optional<QString>& note)
{
    return JsonBody().put("signer_id", signerId).text("note", note);
}

// The body carries a word instead of a boolean: true becomes "approve" and false becomes "deny".
// There is no third value, so call this only once a decision has been made.
QJsonObject decisionBody(bool approve)
{
    return QJsonObject { { "decision", approve ? QStringLiteral("approve") : QStringLiteral("deny") } };
}

} // namespace

// The three filters are independent of each other. The list is read from "signatures" under
// fetchList's default rule for a missing key, unlike the signer and request lists further down.
QCoro::Task<JsonList> SignatureEndpoints::getDigitalSignatures(const std::optional<QString>& q,
    const std::optional<QString>& status, const std::optional<QString>& patientId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"signatures" }))
                         .withQuery(ApiQuery().text("q", q).opt("status", status).opt("patient_id", patientId)),
        "signatures");
}

// Reads the record from under "signature", while createDigitalSignature asks for the reply object
// itself, so the two results should not be handled as the same shape.
QCoro::Task<QJsonObject> SignatureEndpoints::getDigitalSignature(const QString& signatureId) const
{
    return fetchNested(ApiRequest::get(apiPath({ u"signatures", signatureId })), "signature");
}

QCoro::Task<QJsonObject> SignatureEndpoints::createDigitalSignature(const QJsonObject& record) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"signatures" })).withBody(record));
}

// The task carries no value, so a failure can reach the awaiting caller only as an exception.
QCoro::Task<void> SignatureEndpoints::deleteDigitalSignature(const QString& signatureId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"signatures", signatureId })));
}

QCoro::Task<QJsonObject> SignatureEndpoints::getVidaasConfig() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"vidaas", u"config" })));
}

QCoro::Task<QJsonObject> SignatureEndpoints::getBirdIdConfig() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"birdid", u"config" })));
}

QCoro::Task<QJsonObject> SignatureEndpoints::getLocalPadesConfig() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"pades", u"local", u"config" })));
}

// Sets no call options, because the service does not go through cloudSign here; the limits are
// whatever a plain request has.
QCoro::Task<QJsonObject> SignatureEndpoints::signDocumentLocal(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"documents", documentId, u"sign-local" }))
                           .withBody(localSignBody(printTemplateId)));
}

QCoro::Task<QJsonObject> SignatureEndpoints::signPrescriptionLocal(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    return fetchObject(ApiRequest::post(prescriptionPath(patientId, prescriptionId, u"sign-local"))
                           .withBody(localSignBody(printTemplateId)));
}

// The template id travels in the cloud body next to the session fields, so this call takes no
// provider code from its caller.
QCoro::Task<QJsonObject> SignatureEndpoints::signDocumentVidaas(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    return fetchObject(cloudSign(apiPath({ u"documents", documentId, u"sign-vidaas" }), printTemplateId));
}

QCoro::Task<QJsonObject> SignatureEndpoints::signDocumentBirdId(
    const QString& documentId, const std::optional<QString>& printTemplateId) const
{
    return fetchObject(cloudSign(apiPath({ u"documents", documentId, u"sign-birdid" }), printTemplateId));
}

// Differs from signDocumentVidaas in the path alone; a change to the body or limits in cloudSign
// reaches all four cloud calls.
QCoro::Task<QJsonObject> SignatureEndpoints::signPrescriptionVidaas(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    return fetchObject(cloudSign(prescriptionPath(patientId, prescriptionId, u"sign-vidaas"), printTemplateId));
}

QCoro::Task<QJsonObject> SignatureEndpoints::signPrescriptionBirdId(
    const QString& patientId, const QString& prescriptionId, const std::optional<QString>& printTemplateId) const
{
    return fetchObject(cloudSign(prescriptionPath(patientId, prescriptionId, u"sign-birdid"), printTemplateId));
}

// Absent::IsEmpty sets the rule for a reply without "signers"; getDigitalSignatures passes none
// and relies on the default.
QCoro::Task<JsonList> SignatureEndpoints::getDocumentSigners(const QString& documentId) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"documents", documentId, u"signature-signers" })), "signers", Absent::IsEmpty);
}

QCoro::Task<JsonList> SignatureEndpoints::getPrescriptionSigners(
    const QString& patientId, const QString& prescriptionId) const
{
    return fetchList(
        ApiRequest::get(prescriptionPath(patientId, prescriptionId, u"signature-signers")), "signers", Absent::IsEmpty);
}

// The request is created beneath the document, but listing, deciding and fetching the signed PDF
// use the separate document-signature-requests root and, for a single request, the request's own
// id.
QCoro::Task<QJsonObject> SignatureEndpoints::requestDocumentSignature(
    const QString& documentId, qint64 signerId, const std::optional<QString>& note) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"documents", documentId, u"signature-requests" }))
                           .withBody(signatureRequestBody(signerId, note)));
}

QCoro::Task<QJsonObject> SignatureEndpoints::requestPrescriptionSignature(
    const QString& patientId, const QString& prescriptionId, qint64 signerId, const std::optional<QString>& note) const
{
    return fetchObject(ApiRequest::post(prescriptionPath(patientId, prescriptionId, u"signature-requests"))
                           .withBody(signatureRequestBody(signerId, note)));
}

// Document and prescription requests live under separate roots. Ids from this list belong with
// decideDocumentSignatureRequest and getSignedDocumentPdf, not with the prescription methods.
QCoro::Task<JsonList> SignatureEndpoints::getIncomingDocumentSignatureRequests() const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"document-signature-requests", u"incoming" })), "requests", Absent::IsEmpty);
}

// Covers prescription requests only, although the name is general; document requests have their
// own method above.
QCoro::Task<JsonList> SignatureEndpoints::getIncomingSignatureRequests() const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"prescription-signature-requests", u"incoming" })), "requests", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> SignatureEndpoints::decideDocumentSignatureRequest(
    const QString& requestId, bool approve) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"document-signature-requests", requestId, u"decide" }))
                           .withBody(decisionBody(approve)));
}

// The prescription counterpart of decideDocumentSignatureRequest, which the path shows and the
// name does not. An id from the document list would be looked up under the wrong root.
QCoro::Task<QJsonObject> SignatureEndpoints::decideSignatureRequest(const QString& requestId, bool approve) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"prescription-signature-requests", requestId, u"decide" }))
                           .withBody(decisionBody(approve)));
}

// Takes the id of the signature request, not of the document.
QCoro::Task<QByteArray> SignatureEndpoints::getSignedDocumentPdf(const QString& requestId) const
{
    return fetchBytes(ApiRequest::get(apiPath({ u"document-signature-requests", requestId, u"signed-pdf" })));
}

QCoro::Task<QByteArray> SignatureEndpoints::getSignedPrescriptionPdf(const QString& requestId) const
{
    return fetchBytes(ApiRequest::get(apiPath({ u"prescription-signature-requests", requestId, u"signed-pdf" })));
}

} // namespace oravela
