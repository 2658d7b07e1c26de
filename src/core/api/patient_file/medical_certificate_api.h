/*
 * Declares the client that lists, writes and deletes a patient's medical certificates and fetches
 * them as PDF bytes. A certificate is addressed by patient id and certificate id together, in that
 * order; both are strings, so the compiler does not catch a swap.
 */
#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace oravela {

// A patient's medical certificates and their PDFs.
class MedicalCertificateApi final
{
public:
    explicit MedicalCertificateApi(HttpClient& http);

    QCoro::Task<JsonList> getMedicalCertificates(const QString& patientId) const;
    QCoro::Task<QJsonObject> createMedicalCertificate(const QString& patientId, const QJsonObject& certificate) const;
    QCoro::Task<QJsonObject> updateMedicalCertificate(
        const QString& patientId, const QString& certificateId, const QJsonObject& certificate) const;
    QCoro::Task<void> deleteMedicalCertificate(const QString& patientId, const QString& certificateId) const;
    QCoro::Task<QByteArray> getMedicalCertificatePdf(const QString& patientId, const QString& certificateId) const;

private:
    ApiCaller m_api;
};

extern const Provider<MedicalCertificateApi> medicalCertificateApiProvider;

} // namespace oravela
