#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Print template, contract and record settings calls: print templates with their PDF preview, term
// and contract templates, contract message settings, record tags and the clinic's record AI prompts.
class PrintSettingsApi final
{
public:
    explicit PrintSettingsApi(HttpClient& http);

    // Print templates. createPrintTemplate answers the whole body (the new template under "template").
    QCoro::Task<JsonList> getPrintTemplates() const;
    QCoro::Task<QJsonObject> getPrintTemplate(const QString& templateId) const;
    QCoro::Task<QJsonObject> createPrintTemplate(const QJsonObject& printTemplate) const;
    QCoro::Task<QJsonObject> updatePrintTemplate(const QString& templateId, const QJsonObject& changes) const;
    QCoro::Task<void> deletePrintTemplate(const QString& templateId) const;
    // The preview rendered by the service; a failure carries the PDF error text.
    QCoro::Task<QByteArray> getPrintTemplatePreviewPdf(const QString& templateId) const;

    // Term and contract templates, contract messages.
    QCoro::Task<JsonList> getTermContractTemplates() const;
    QCoro::Task<QJsonObject> createTermContractTemplate(const QJsonObject& contractTemplate) const;
    QCoro::Task<QJsonObject> updateTermContractTemplate(
        const QString& templateId, const QJsonObject& contractTemplate) const;
    QCoro::Task<void> deleteTermContractTemplate(const QString& templateId) const;
    QCoro::Task<QJsonObject> getContractMessageSettings() const;
    QCoro::Task<QJsonObject> updateContractMessageSettings(const QJsonObject& settings) const;

    // Record tags: each filter is sent whenever it is given, also when empty.
    QCoro::Task<JsonList> getMedicalRecordTags(
        std::optional<QString> recordType = std::nullopt, std::optional<QString> documentTypeId = std::nullopt) const;
    QCoro::Task<QJsonObject> createMedicalRecordTag(const QJsonObject& tag) const;
    QCoro::Task<QJsonObject> updateMedicalRecordTag(const QString& tagId, const QJsonObject& tag) const;
    QCoro::Task<void> deleteMedicalRecordTag(const QString& tagId) const;

    // The clinic's own AI prompts for the record.
    QCoro::Task<JsonList> getMedicalRecordAiPrompts() const;
    QCoro::Task<QJsonObject> createMedicalRecordAiPrompt(const QJsonObject& prompt) const;
    QCoro::Task<QJsonObject> updateMedicalRecordAiPrompt(const QString& promptId, const QJsonObject& prompt) const;
    QCoro::Task<void> deleteMedicalRecordAiPrompt(const QString& promptId) const;

private:
    ApiCaller m_api;
};

extern const Provider<PrintSettingsApi> printSettingsApiProvider;

} // namespace oravela
