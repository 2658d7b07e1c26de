#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// A patient's attachments and exam results: tagging, typed-in results, text read from a file, completeness and
// comparisons.
class PatientExamApi final
{
public:
    explicit PatientExamApi(HttpClient& http);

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

private:
    // Raw bytes under the request's own options; failures pass through.
    QCoro::Task<QByteArray> fetchRawBytes(ApiRequest request) const;

    ApiCaller m_api;
};

extern const Provider<PatientExamApi> patientExamApiProvider;

} // namespace oravela
