#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Where to cut a recording: the start (always) and, optionally, the end, each at a stored audio piece.
struct TranscriptionTrim
{
    std::optional<QString> startStoredFileId;
    double startSeconds = 0.0;
    std::optional<QString> endStoredFileId;
    std::optional<double> endSeconds;
};

// Consultation recordings of a patient (transcription sessions), their AI outputs and post-visit material,
// plus the transcription of short voice notes and the consultation AI chat.
class TranscriptionApi final
{
public:
    explicit TranscriptionApi(HttpClient& http);

    // The text of a dictated voice note ("" when the service found none).
    QCoro::Task<QString> transcribeVoiceNote(const PickedFile& audio) const;
    // history: the earlier turns, each with "role" and "content". Answers the reply text.
    QCoro::Task<QString> chatConsultationAi(
        const QString& patientId, const JsonList& history, const QString& message) const;

    // trashed: "only" lists the trash.
    QCoro::Task<JsonList> getPatientTranscriptionSessions(
        const QString& patientId, bool includeArchived = false, const std::optional<QString>& trashed = {}) const;
    QCoro::Task<QJsonObject> startPatientTranscriptionRecording(const QString& patientId) const;
    QCoro::Task<void> cancelPatientTranscriptionSession(const QString& patientId, const QString& sessionId) const;
    // finalize: the uploaded audio's "stored_file_id" and "duration_seconds".
    QCoro::Task<QJsonObject> finalizePatientTranscriptionSession(
        const QString& patientId, const QString& sessionId, const QJsonObject& finalize) const;
    QCoro::Task<QJsonObject> updatePatientTranscriptionSession(
        const QString& patientId, const QString& sessionId, const QJsonObject& changes) const;
    QCoro::Task<QJsonObject> transcribePatientTranscriptionSession(
        const QString& patientId, const QString& sessionId) const;
    QCoro::Task<QJsonObject> duplicatePatientTranscriptionSession(
        const QString& patientId, const QString& sessionId) const;
    QCoro::Task<QJsonObject> trimPatientTranscriptionSession(
        const QString& patientId, const QString& sessionId, const TranscriptionTrim& trim) const;
    // Cuts the recording at the given stored audio piece.
    QCoro::Task<QJsonObject> splitPatientTranscriptionSession(
        const QString& patientId, const QString& sessionId, const QString& storedFileId) const;
    QCoro::Task<QJsonObject> mergePatientTranscriptionSessions(
        const QString& patientId, const QString& sessionId, const QString& otherSessionId) const;
    QCoro::Task<QJsonObject> transferPatientTranscriptionSession(
        const QString& patientId, const QString& sessionId, const QString& targetPatientId) const;
    QCoro::Task<QJsonObject> archivePatientTranscriptionSession(
        const QString& patientId, const QString& sessionId, bool archived) const;
    QCoro::Task<QJsonObject> createRecordingDeletionRequest(
        const QString& patientId, const QString& sessionId, const QString& reason) const;
    QCoro::Task<QJsonObject> restorePatientTranscriptionSession(
        const QString& patientId, const QString& sessionId) const;

    QCoro::Task<QJsonObject> getRecordingOutputs(const QString& patientId, const QString& sessionId) const;
    QCoro::Task<QJsonObject> runRecordingAnalyses(
        const QString& patientId, const QString& sessionId, const std::optional<QStringList>& kinds = {}) const;
    // The service goes on summarising after it answers.
    QCoro::Task<QJsonObject> summarizePatientTranscriptionSessionInBackground(
        const QString& patientId, const QString& sessionId, const std::optional<QString>& promptId = {}) const;
    QCoro::Task<QJsonObject> chatTranscriptionSessionAi(
        const QString& patientId, const QString& sessionId, const QString& message) const;
    QCoro::Task<QJsonObject> getPostVisit(const QString& patientId, const QString& sessionId) const;
    // Only starts the work; the result arrives later through a notification.
    QCoro::Task<QJsonObject> preparePostVisit(const QString& patientId, const QString& sessionId) const;

private:
    ApiCaller m_api;
};

extern const Provider<TranscriptionApi> transcriptionApiProvider;

} // namespace oravela
