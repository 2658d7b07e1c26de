/*
 * Reads and writes the prescription assistant's settings and files, and fetches the AI usage
 * report as JSON or as a PDF. The methods are plain functions, not coroutines: they build the
 * whole request from their arguments, then return the task of a base-class fetch helper chosen by
 * the shape of the reply.
 */
#include "core/api/endpoints/ai_settings_endpoints.h"

namespace oravela {

namespace {

// Both report requests: the period always, the patient only when given.
ApiQuery reportQuery(const QDate& from, const QDate& to, const std::optional<QString>& patientId)
{
    // ISODate on a QDate gives year-month-day with no time or zone, so the period is made of
    // calendar days. An invalid date would turn into an empty string here.
    return ApiQuery()
        .add("from", from.toString(Qt::ISODate))
        .add("to", to.toString(Qt::ISODate))
        .text("patient_id", patientId);
}

} // namespace

QCoro::Task<QJsonObject> AiSettingsEndpoints::getPrescriptionAssistant() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"settings", u"prescription-assistant" })));
}

// The reply is unwrapped from its "settings" key, whereas getPrescriptionAssistant returns the
// whole reply object.
QCoro::Task<QJsonObject> AiSettingsEndpoints::updatePrescriptionAssistant(const QJsonObject& settings) const
{
    return fetchNested(
        ApiRequest::put(apiPath({ u"settings", u"prescription-assistant" })).withBody(settings), "settings");
}

QCoro::Task<QJsonObject> AiSettingsEndpoints::uploadPrescriptionAssistantFile(
    const QByteArray& bytes, const QString& fileName) const
{
    MultipartForm form;
    form.file({ QStringLiteral("file"), bytes, fileName, QString() });
    // The upload runs under the AI call options rather than the defaults, and the form is moved
    // because it is not needed afterwards.
    return fetchNested(ApiRequest::post(apiPath({ u"settings", u"prescription-assistant", u"files" }))
                           .withForm(std::move(form))
                           .withOptions(CallOptions::ai()),
        "file");
}

QCoro::Task<void> AiSettingsEndpoints::deletePrescriptionAssistantFile(const QString& fileId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"settings", u"prescription-assistant", u"files", fileId })));
}

QCoro::Task<QJsonObject> AiSettingsEndpoints::getAiUsageReport(
    const QDate& from, const QDate& to, std::optional<QString> patientId) const
{
    return fetchObject(
        ApiRequest::get(apiPath({ u"settings", u"ai-usage-report" })).withQuery(reportQuery(from, to, patientId)));
}

// Shares reportQuery with getAiUsageReport, so the PDF and the JSON report cover the same period
// and patient for the same arguments.
QCoro::Task<QByteArray> AiSettingsEndpoints::getAiUsageReportPdf(
    const QDate& from, const QDate& to, std::optional<QString> patientId) const
{
    return fetchPdf(ApiRequest::get(apiPath({ u"settings", u"ai-usage-report", u"pdf" }))
                        .withQuery(reportQuery(from, to, patientId)));
}

} // namespace oravela
