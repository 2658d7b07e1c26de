/*
 * Sends the requests for a patient's certificates, with the list, creation, update, deletion and
 * PDF built on the same patients/{patientId}/certificates path. JSON maps from the caller go out
 * as the body without being checked or reshaped here.
 */
#include "core/api/patient_file/medical_certificate_api.h"

#include "core/api/area_provider.h"

namespace oravela {

const Provider<MedicalCertificateApi> medicalCertificateApiProvider { "medicalCertificateApiProvider",
    areaOnHttpClient<MedicalCertificateApi> };

MedicalCertificateApi::MedicalCertificateApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> MedicalCertificateApi::getMedicalCertificates(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"certificates" })), QStringLiteral("certificates"));
}

QCoro::Task<QJsonObject> MedicalCertificateApi::createMedicalCertificate(
    const QString& patientId, const QJsonObject& certificate) const
{
    // Answers the whole reply object, with no nested key unwrapped, and so does the update below.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"certificates" })).withBody(certificate));
}

QCoro::Task<QJsonObject> MedicalCertificateApi::updateMedicalCertificate(
    const QString& patientId, const QString& certificateId, const QJsonObject& certificate) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"certificates", certificateId })).withBody(certificate));
}

QCoro::Task<void> MedicalCertificateApi::deleteMedicalCertificate(
    const QString& patientId, const QString& certificateId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"certificates", certificateId })));
}

QCoro::Task<QByteArray> MedicalCertificateApi::getMedicalCertificatePdf(
    const QString& patientId, const QString& certificateId) const
{
    // The PDF is a sub-path of one certificate and comes back as bytes through fetchPdf(), not as
    // JSON, so the certificate must already exist on the service.
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"patients", patientId, u"certificates", certificateId, u"pdf" })));
}

} // namespace oravela
