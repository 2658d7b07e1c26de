#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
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

// The documents and media kept under a patient: budgets, contracts and terms, medical certificates,
// attachments and exam results, clinical photos and their folders.
class PatientFileApi final
{
public:
    explicit PatientFileApi(HttpClient& http);

    // Budgets.
    QCoro::Task<JsonList> getPatientBudgets(const QString& patientId) const;
    QCoro::Task<JsonList> getDeletedPatientBudgets(const QString& patientId) const;
    QCoro::Task<QJsonObject> createPatientBudget(const QString& patientId, const QJsonObject& budget) const;
    QCoro::Task<QJsonObject> updatePatientBudget(
        const QString& patientId, const QString& budgetId, const QJsonObject& budget) const;
    QCoro::Task<void> deletePatientBudget(const QString& patientId, const QString& budgetId) const;
    QCoro::Task<QJsonObject> restorePatientBudget(const QString& patientId, const QString& budgetId) const;
    QCoro::Task<void> forceDeletePatientBudget(const QString& patientId, const QString& budgetId) const;
    QCoro::Task<JsonList> getBudgetEditHistory(const QString& patientId, const QString& budgetId) const;
    QCoro::Task<QJsonObject> createBudgetAcceptanceLink(const QString& patientId, const QString& budgetId) const;

    // Contracts and terms.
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

    // Medical certificates.
    QCoro::Task<JsonList> getMedicalCertificates(const QString& patientId) const;
    QCoro::Task<QJsonObject> createMedicalCertificate(const QString& patientId, const QJsonObject& certificate) const;
    QCoro::Task<QJsonObject> updateMedicalCertificate(
        const QString& patientId, const QString& certificateId, const QJsonObject& certificate) const;
    QCoro::Task<void> deleteMedicalCertificate(const QString& patientId, const QString& certificateId) const;
    QCoro::Task<QByteArray> getMedicalCertificatePdf(const QString& patientId, const QString& certificateId) const;

    // Attachments and exams.
    QCoro::Task<JsonList> getPatientAttachments(const QString& patientId) const;
    QCoro::Task<QJsonObject> createPatientAttachment(const QString& patientId, const QJsonObject& attachment) const;
    QCoro::Task<void> deletePatientAttachment(const QString& patientId, const QString& attachmentId) const;
    // Classifies an attachment as an exam result.
    QCoro::Task<void> tagExamResult(const QString& patientId, const QString& attachmentId, const QString& examTagId,
        const std::optional<QString>& examRequestId = {}, const std::optional<QString>& resultText = {}) const;
    QCoro::Task<QJsonObject> getPatientExams(const QString& patientId) const;
    // A typed-in result; answers the new result's id, or nullopt when the reply names none.
    QCoro::Task<std::optional<QString>> createExamTextResult(const QString& patientId, const QString& examTagId,
        const QString& resultText, const std::optional<QString>& examRequestId = {},
        const std::optional<QString>& description = {}) const;
    QCoro::Task<QString> extractExamText(const QString& patientId, const PickedFile& file) const;
    // action: "check", "unlink" or "dismiss". An empty reply gives an empty object.
    QCoro::Task<QJsonObject> examCompleteness(
        const QString& patientId, const QString& attachmentId, const QString& action = QStringLiteral("check")) const;
    // The markers two or more reports share; an empty reply gives an empty object.
    QCoro::Task<QJsonObject> previewExamComparison(const QString& patientId, const QString& examTagId) const;
    // The comparison report's bytes (a PDF); request failures pass through. format: "table" or "chart";
    // no markers means all of them.
    QCoro::Task<QByteArray> compareExamsByAi(const QString& patientId, const QString& examTagId, const QString& format,
        const std::optional<QStringList>& markers = {}) const;

    // Clinical photos and folders.
    QCoro::Task<JsonList> getClinicalPhotos(const QString& patientId) const;
    QCoro::Task<QJsonObject> createClinicalPhoto(const QString& patientId, const QJsonObject& photo) const;
    QCoro::Task<QJsonObject> updateClinicalPhoto(
        const QString& patientId, const QString& photoId, const QJsonObject& changes) const;
    QCoro::Task<void> deleteClinicalPhoto(const QString& patientId, const QString& photoId) const;
    QCoro::Task<JsonList> getClinicalPhotoFolders(const QString& patientId, bool trashedOnly = false) const;
    QCoro::Task<QJsonObject> createClinicalPhotoFolder(const QString& patientId, const QJsonObject& folder) const;
    QCoro::Task<QJsonObject> updateClinicalPhotoFolder(
        const QString& patientId, const QString& folderId, const QJsonObject& folder) const;
    // The folder's photos move to its parent folder.
    QCoro::Task<void> deleteClinicalPhotoFolder(const QString& patientId, const QString& folderId) const;
    QCoro::Task<void> restoreClinicalPhotoFolder(const QString& patientId, const QString& folderId) const;
    QCoro::Task<QJsonObject> getClinicalPhotoFolderViewers(const QString& patientId, const QString& folderId) const;
    QCoro::Task<void> setClinicalPhotoFolderViewers(
        const QString& patientId, const QString& folderId, const QList<qint64>& userIds) const;

private:
    // Raw bytes under the request's own options; failures pass through.
    QCoro::Task<QByteArray> fetchRawBytes(ApiRequest request) const;

    ApiCaller m_api;
};

extern const Provider<PatientFileApi> patientFileApiProvider;

} // namespace oravela
