#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Where a contract's signing link goes, as the send form chose it; the service's own choice for what is
// absent.
struct ContractRecipient
{
    std::optional<QString> email;
    std::optional<QString> whatsapp;
    // Stores the typed e-mail on the patient's record.
    bool saveEmail = false;
};

// A patient's contracts and terms: their sending, in-person and certificate signings, the scanned signed copy and the
// PDF.
class PatientContractApi final
{
public:
    explicit PatientContractApi(HttpClient& http);

    QCoro::Task<JsonList> getPatientContracts(const QString& patientId) const;
    QCoro::Task<QJsonObject> createPatientContract(const QString& patientId, const QJsonObject& contract) const;
    QCoro::Task<QJsonObject> updatePatientContract(
        const QString& patientId, const QString& contractId, const QJsonObject& contract) const;
    QCoro::Task<void> deletePatientContract(const QString& patientId, const QString& contractId) const;
    QCoro::Task<QJsonObject> sendPatientContract(const QString& patientId, const QString& contractId,
        const std::optional<QString>& whatsappInstanceId = {}, const ContractRecipient& recipient = {}) const;
    QCoro::Task<QJsonObject> batchSendPatientContracts(const QString& patientId, const QStringList& contractIds,
        const std::optional<QString>& whatsappInstanceId = {}, const ContractRecipient& recipient = {}) const;
    QCoro::Task<QJsonObject> signPatientContractInPerson(const QString& patientId, const QString& contractId) const;
    QCoro::Task<QJsonObject> batchSignPatientContractsInPerson(
        const QString& patientId, const QStringList& contractIds) const;
    // The three certificate signings take the contract id first.
    QCoro::Task<QJsonObject> signPatientContractLocal(const QString& contractId, const QString& patientId) const;
    QCoro::Task<QJsonObject> signPatientContractBirdId(const QString& contractId, const QString& patientId) const;
    QCoro::Task<QJsonObject> signPatientContractVidaas(const QString& contractId, const QString& patientId) const;
    // Marks the contract signed with a scanned paper copy.
    QCoro::Task<QJsonObject> uploadSignedContract(
        const QString& patientId, const QString& contractId, const PickedFile& document, const QDate& signedOn) const;
    QCoro::Task<QByteArray> getPatientContractPdf(const QString& patientId, const QString& contractId) const;

private:
    ApiCaller m_api;
};

extern const Provider<PatientContractApi> patientContractApiProvider;

} // namespace oravela
