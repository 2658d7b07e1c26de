#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The optional parts of a user's saved record filters; each is sent only when set.
struct RecordFilterPreference
{
    // Screen "historico".
    std::optional<QString> subTab;
    std::optional<QStringList> recordTypes;
    // Screen "procedimentos".
    std::optional<QString> category;
    std::optional<QString> subcategory;
    std::optional<QString> procedure;
    std::optional<QString> period;
};

// The patient's medical record: records, their PDFs and sending, the evolution sheet, the procedure
// catalogue of its filters, the team's access levels and each user's saved filters.
class MedicalRecordApi final
{
public:
    explicit MedicalRecordApi(HttpClient& http);

    QCoro::Task<JsonList> getMedicalRecords(const QString& patientId) const;
    QCoro::Task<QJsonObject> getMedicalRecord(const QString& patientId, const QString& recordId) const;
    QCoro::Task<QJsonObject> createMedicalRecord(const QString& patientId, const QJsonObject& record) const;
    QCoro::Task<QJsonObject> updateMedicalRecord(
        const QString& patientId, const QString& recordId, const QJsonObject& record) const;
    QCoro::Task<void> deleteMedicalRecord(const QString& patientId, const QString& recordId) const;
    // archived false brings the record back.
    QCoro::Task<QJsonObject> archiveMedicalRecord(
        const QString& patientId, const QString& recordId, bool archived = true) const;
    // origin: "medico", "triagem" or "outros".
    QCoro::Task<QJsonObject> updateMedicalRecordOrigin(
        const QString& patientId, const QString& recordId, const QString& origin) const;
    QCoro::Task<QJsonObject> getMedicalRecordExecutionDetails(const QString& patientId, const QString& recordId) const;
    QCoro::Task<JsonList> getMedicalRecordVersions(const QString& patientId, const QString& recordId) const;
    QCoro::Task<QByteArray> getMedicalRecordPdf(
        const QString& patientId, const QString& recordId, const std::optional<QString>& printTemplateId = {}) const;
    QCoro::Task<QByteArray> getMedicalRecordHistoryPdf(
        const QString& patientId, const std::optional<QString>& printTemplateId = {}) const;
    // channel: "whatsapp" or "email". Answers the service's message, else "Registro enviado.".
    QCoro::Task<QString> sendMedicalRecord(const QString& patientId, const QString& recordId, const QString& channel,
        const std::optional<QString>& email = {}, bool saveEmail = false) const;
    // The evolution sheet's rows.
    QCoro::Task<JsonList> getMedicalRecordSheet(
        const QString& patientId, bool includeArchived = false, const QStringList& sources = {}) const;
    // {"categories": [...], "procedures": [...]}.
    QCoro::Task<QJsonObject> getMedicalRecordProcedureCatalog() const;

    QCoro::Task<JsonList> getMedicalRecordAccess() const;
    // level: "none", "read", "write", or nullopt for the default of the member's profile.
    QCoro::Task<void> setMedicalRecordAccess(qint64 userId, const std::optional<QString>& level) const;

    // The saved filters by screen; an empty object when there are none.
    QCoro::Task<QJsonObject> getRecordFilterPreferences() const;
    QCoro::Task<QJsonObject> saveRecordFilterPreference(
        const QString& screen, bool onlyMine, const RecordFilterPreference& preference = {}) const;

private:
    ApiCaller m_api;
};

extern const Provider<MedicalRecordApi> medicalRecordApiProvider;

} // namespace oravela
