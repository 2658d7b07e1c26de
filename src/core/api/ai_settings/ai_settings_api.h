#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// AI settings calls: the prescription assistant (options and reference files) and the AI usage report.
class AiSettingsApi final
{
public:
    explicit AiSettingsApi(HttpClient& http);

    QCoro::Task<QJsonObject> getPrescriptionAssistant() const;
    // Answers the saved options alone (from "settings").
    QCoro::Task<QJsonObject> updatePrescriptionAssistant(const QJsonObject& settings) const;
    // A reference file for the assistant; the service reads it with its AI model, hence the AI time-outs.
    QCoro::Task<QJsonObject> uploadPrescriptionAssistantFile(const QByteArray& bytes, const QString& fileName) const;
    QCoro::Task<void> deletePrescriptionAssistantFile(const QString& fileId) const;

    // The report of a period, optionally of one patient (an empty id means all patients).
    QCoro::Task<QJsonObject> getAiUsageReport(
        const QDate& from, const QDate& to, std::optional<QString> patientId = std::nullopt) const;
    // The same report as PDF; a failure carries the PDF error text.
    QCoro::Task<QByteArray> getAiUsageReportPdf(
        const QDate& from, const QDate& to, std::optional<QString> patientId = std::nullopt) const;

private:
    ApiCaller m_api;
};

extern const Provider<AiSettingsApi> aiSettingsApiProvider;

} // namespace oravela
