#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Digital signature calls: signature requests to patients, signing with the professional's
// certificate (the A1 file held by the service, or a VIDaaS or BirdID cloud certificate) and delegated
// signing by a colleague.
class SignatureApi final
{
public:
    explicit SignatureApi(HttpClient& http);

    // Signature requests to patients.
    QCoro::Task<JsonList> getDigitalSignatures(const std::optional<QString>& q = {},
        const std::optional<QString>& status = {}, const std::optional<QString>& patientId = {}) const;
    QCoro::Task<QJsonObject> getDigitalSignature(const QString& signatureId) const;
    QCoro::Task<QJsonObject> createDigitalSignature(const QJsonObject& record) const;
    QCoro::Task<void> deleteDigitalSignature(const QString& signatureId) const;

    // Which certificates can sign.
    QCoro::Task<QJsonObject> getVidaasConfig() const;
    QCoro::Task<QJsonObject> getBirdIdConfig() const;
    QCoro::Task<QJsonObject> getLocalPadesConfig() const;

    // Signing by the professional; the answer carries `signed_pdf_base64`. The cloud calls sign with the
    // provider authorization the service already holds for the user.
    QCoro::Task<QJsonObject> signDocumentLocal(
        const QString& documentId, const std::optional<QString>& printTemplateId = {}) const;
    QCoro::Task<QJsonObject> signPrescriptionLocal(const QString& patientId, const QString& prescriptionId,
        const std::optional<QString>& printTemplateId = {}) const;
    QCoro::Task<QJsonObject> signDocumentVidaas(
        const QString& documentId, const std::optional<QString>& printTemplateId) const;
    QCoro::Task<QJsonObject> signDocumentBirdId(
        const QString& documentId, const std::optional<QString>& printTemplateId) const;
    QCoro::Task<QJsonObject> signPrescriptionVidaas(const QString& patientId, const QString& prescriptionId,
        const std::optional<QString>& printTemplateId = {}) const;
    QCoro::Task<QJsonObject> signPrescriptionBirdId(const QString& patientId, const QString& prescriptionId,
        const std::optional<QString>& printTemplateId = {}) const;

    // Delegated signing.
    QCoro::Task<JsonList> getDocumentSigners(const QString& documentId) const;
    QCoro::Task<JsonList> getPrescriptionSigners(const QString& patientId, const QString& prescriptionId) const;
    QCoro::Task<QJsonObject> requestDocumentSignature(
        const QString& documentId, qint64 signerId, const std::optional<QString>& note = {}) const;
    QCoro::Task<QJsonObject> requestPrescriptionSignature(const QString& patientId, const QString& prescriptionId,
        qint64 signerId, const std::optional<QString>& note = {}) const;
    QCoro::Task<JsonList> getIncomingDocumentSignatureRequests() const;
    QCoro::Task<JsonList> getIncomingSignatureRequests() const;
    QCoro::Task<QJsonObject> decideDocumentSignatureRequest(const QString& requestId, bool approve) const;
    QCoro::Task<QJsonObject> decideSignatureRequest(const QString& requestId, bool approve) const;
    // The signed PDFs; request failures pass through unchanged.
    QCoro::Task<QByteArray> getSignedDocumentPdf(const QString& requestId) const;
    QCoro::Task<QByteArray> getSignedPrescriptionPdf(const QString& requestId) const;

private:
    ApiCaller m_api;
};

extern const Provider<SignatureApi> signatureApiProvider;

} // namespace oravela
