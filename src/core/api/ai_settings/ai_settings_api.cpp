/*
 * Builds the requests of the AI settings area and hands each one to the shared ApiCaller, which
 * sends it and reads the answer in the shape chosen here. The methods are plain functions, not
 * coroutines: the request is put together before the task is returned, while the reference
 * parameters are still alive. Turning one into a coroutine could leave those references dangling
 * once the caller's arguments are gone.
 */
#include "core/api/ai_settings/ai_settings_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// Both report requests: the period always, the patient only when given.
ApiQuery reportQuery(const QDate& from, const QDate& to, const std::optional<QString>& patientId)
{
    // Dates go as yyyy-MM-dd whatever the locale, so 5 March 2024 is sent as 2024-03-05.
    return ApiQuery()
        .add("from", from.toString(Qt::ISODate))
        .add("to", to.toString(Qt::ISODate))
        .text("patient_id", patientId);
}

} // namespace

const Provider<AiSettingsApi> aiSettingsApiProvider { "aiSettingsApiProvider", areaOnHttpClient<AiSettingsApi> };

AiSettingsApi::AiSettingsApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> AiSettingsApi::getPrescriptionAssistant() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"settings", u"prescription-assistant" })));
}

QCoro::Task<QJsonObject> AiSettingsApi::updatePrescriptionAssistant(const QJsonObject& settings) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"settings", u"prescription-assistant" })).withBody(settings), "settings");
}

QCoro::Task<QJsonObject> AiSettingsApi::uploadPrescriptionAssistantFile(
    const QByteArray& bytes, const QString& fileName) const
{
    MultipartForm form;
    form.file({ QStringLiteral("file"), bytes, fileName, QString() });
    // The form is moved into the request, so `form` must not be used after this.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"settings", u"prescription-assistant", u"files" }))
                                 .withForm(std::move(form))
                                 .withOptions(CallOptions::ai()),
        "file");
}

QCoro::Task<void> AiSettingsApi::deletePrescriptionAssistantFile(const QString& fileId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"settings", u"prescription-assistant", u"files", fileId })));
}

QCoro::Task<QJsonObject> AiSettingsApi::getAiUsageReport(
    const QDate& from, const QDate& to, std::optional<QString> patientId) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"settings", u"ai-usage-report" })).withQuery(reportQuery(from, to, patientId)));
}

QCoro::Task<QByteArray> AiSettingsApi::getAiUsageReportPdf(
    const QDate& from, const QDate& to, std::optional<QString> patientId) const
{
    // Sharing reportQuery keeps the PDF on the same period and patient as the JSON report.
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"settings", u"ai-usage-report", u"pdf" }))
                              .withQuery(reportQuery(from, to, patientId)));
}

} // namespace oravela
