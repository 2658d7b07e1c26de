#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The patient filters shared by the list, the page, the export and the bulk status change. Each is sent
// only when set (the search text and the tags also only when not empty).
struct PatientFilters
{
    std::optional<QString> q;
    std::optional<bool> isActive;
    std::optional<QString> status;
    QStringList tags;
    std::optional<QString> responsibleUserId;
    std::optional<QString> gender;
    std::optional<qint64> ageMin;
    std::optional<qint64> ageMax;
    std::optional<QString> lastAppointment; // "last_30", "over_90", "never", ...
    std::optional<QString> createdFrom; // as the caller formats it
    std::optional<QString> createdTo;
};

// The named options of the plain patients list.
struct PatientListOptions
{
    std::optional<bool> isActive;
    std::optional<QString> status;
    std::optional<QString> sort;
    std::optional<QString> order;
};

// One page of patients and the number of patients matching the filters.
struct PatientPage
{
    JsonList rows;
    qint64 total = 0;
};

// The patient filter map: keys in the order the service documents, values as JSON.
using PatientFilterParams = QList<QPair<QString, QJsonValue>>;

// Patients core calls: the register, its list and paging, exports and imports, merging, deletion,
// self-registration links, birthdays and the clinic-wide patient settings.
class PatientApi final
{
public:
    explicit PatientApi(HttpClient& http);

    QCoro::Task<QJsonObject> getPatient(const QString& patientId) const; // the object under "patient"
    QCoro::Task<QJsonObject> createPatient(const QJsonObject& patient) const;
    QCoro::Task<QJsonObject> updatePatient(const QString& patientId, const QJsonObject& changes) const;
    // Plain JSON create/update when no file is attached; otherwise one multipart POST (to the patient's own
    // path with "_method" = "PUT" when the patient exists). Answers the whole reply.
    QCoro::Task<QJsonObject> savePatientRegistration(const QJsonObject& patient,
        const QList<QPair<QString, PickedFile>>& customFieldFiles = {},
        const std::optional<PickedFile>& identityDocument = {}, const std::optional<QString>& patientId = {}) const;
    QCoro::Task<QJsonObject> uploadPatientPhoto(const QString& patientId, const PickedFile& image) const;
    QCoro::Task<QJsonObject> removePatientPhoto(const QString& patientId) const;
    // Reads a picture of an identity document with AI; answers the object under "fields".
    QCoro::Task<QJsonObject> readPatientDocument(const PickedFile& file) const;

    QCoro::Task<JsonList> getPatients(
        const std::optional<QString>& search = {}, const PatientListOptions& options = {}) const;
    // The active flag of the filters is not sent: the page filters by status.
    QCoro::Task<PatientPage> getPatientsPage(qint64 page, qint64 perPage, const PatientFilters& filters = {},
        const std::optional<QString>& sort = {}, const std::optional<QString>& order = {}) const;
    QCoro::Task<JsonList> getLatestPatients() const;
    static PatientFilterParams patientFilterParams(const PatientFilters& filters);
    // CSV bytes; request failures pass through.
    QCoro::Task<QByteArray> exportPatients(
        const PatientFilters& filters, const QString& sort, const QString& order) const;
    // Answers how many patients changed. The active flag of the filters is not sent.
    QCoro::Task<qint64> bulkPatientStatus(const PatientFilters& filters, const QString& statusTo) const;
    QCoro::Task<QJsonObject> importPatientsCsv(const PickedFile& file) const;
    QCoro::Task<JsonList> getPatientBirthdays(qint64 month) const;
    QCoro::Task<QByteArray> exportPatientBirthdays(qint64 month) const;
    QCoro::Task<QByteArray> getWristbandPdf(
        const QString& patientId, const std::optional<QString>& templateId = {}) const;
    QCoro::Task<QJsonObject> invitePatientToApp(const QString& patientId) const;

    QCoro::Task<QJsonObject> getGeneralRegistrationLink() const;
    QCoro::Task<QJsonObject> createPatientRegistrationLink(const QJsonObject& patient) const;

    QCoro::Task<QJsonObject> getPatientDuplicates() const;
    QCoro::Task<QJsonObject> previewPatientMerge(const QString& keptPatientId, const QString& mergedPatientId) const;
    QCoro::Task<void> mergePatients(
        const QString& keptPatientId, const QString& mergedPatientId, const QString& previewToken) const;

    QCoro::Task<QJsonObject> requestPatientDeletion(const QString& patientId, const QString& reason) const;
    QCoro::Task<void> approvePatientDeletionRequest(const QString& requestId) const;
    QCoro::Task<void> denyPatientDeletionRequest(const QString& requestId) const;
    QCoro::Task<JsonList> getDeletedPatients() const;
    QCoro::Task<void> restoreDeletedPatient(const QString& deletedPatientId) const;

    // {"fields": [...], "custom_fields": [...]}, each list empty when the reply lacks it.
    QCoro::Task<QJsonObject> getPatientFieldSettings() const;
    QCoro::Task<QJsonObject> savePatientFieldSettings(const JsonList& fields, const JsonList& customFields) const;
    // The flows by key, each an object whose "config" is an object.
    QCoro::Task<QJsonObject> getPatientOutreachSettings() const;
    QCoro::Task<QJsonObject> savePatientOutreachSettings(const QString& flowKey, const QJsonObject& flow) const;
    QCoro::Task<JsonList> getPatientPartnerships(bool onlyActive = false) const;
    QCoro::Task<QJsonObject> createPatientPartnership(const QJsonObject& partnership) const;
    QCoro::Task<QJsonObject> updatePatientPartnership(
        const QString& partnershipId, const QJsonObject& partnership) const;
    QCoro::Task<void> deletePatientPartnership(const QString& partnershipId) const;

    // The multipart form of a patient save with files: "payload" (the patient as JSON text), one part
    // "custom_field_files[<key>]" per file, then "identity_document" when given. The same form serves the
    // public self-registration.
    static MultipartForm patientRegistrationBody(const QJsonObject& patient,
        const QList<QPair<QString, PickedFile>>& customFieldFiles, const std::optional<PickedFile>& identityDocument);

private:
    ApiCaller m_api;
};

extern const Provider<PatientApi> patientApiProvider;

} // namespace oravela
