/*
 * Builds the requests for the clinic's print, contract and record settings, which share the path
 * shape settings, area and optional id. The JSON a caller passes is sent as it is, with no field
 * checked or added here. What differs between the areas is how answers are unwrapped: some calls
 * return the object found under a named key, others the whole body, so a caller has to know which
 * shape it gets. Nothing is cached, so a list read before a change has to be fetched again to show
 * it.
 */
#include "core/api/print_settings/print_settings_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// Addresses an area as a whole, for listing, creating, or a single settings object such as the
// contract messages.
QString settingsPath(QStringView area) { return apiPath({ u"settings", area }); }

// Addresses one item: area u"print-templates" with id "t1" gives the segments settings,
// print-templates, t1. Choosing the overload with the id is what separates updating an item from
// creating one.
QString settingsPath(QStringView area, const QString& id) { return apiPath({ u"settings", area, id }); }

} // namespace

const Provider<PrintSettingsApi> printSettingsApiProvider { "printSettingsApiProvider",
    areaOnHttpClient<PrintSettingsApi> };

PrintSettingsApi::PrintSettingsApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> PrintSettingsApi::getPrintTemplates() const
{
    return m_api.fetchList(ApiRequest::get(settingsPath(u"print-templates")), "templates");
}

QCoro::Task<QJsonObject> PrintSettingsApi::getPrintTemplate(const QString& templateId) const
{
    // Unwraps the object under "template", so the caller gets the template itself, unlike
    // createPrintTemplate and updatePrintTemplate, which return the body around it.
    return m_api.fetchNested(ApiRequest::get(settingsPath(u"print-templates", templateId)), "template");
}

QCoro::Task<QJsonObject> PrintSettingsApi::createPrintTemplate(const QJsonObject& printTemplate) const
{
    return m_api.fetchObject(ApiRequest::post(settingsPath(u"print-templates")).withBody(printTemplate));
}

QCoro::Task<QJsonObject> PrintSettingsApi::updatePrintTemplate(
    const QString& templateId, const QJsonObject& changes) const
{
    return m_api.fetchObject(ApiRequest::put(settingsPath(u"print-templates", templateId)).withBody(changes));
}

QCoro::Task<void> PrintSettingsApi::deletePrintTemplate(const QString& templateId) const
{
    return m_api.fetchNothing(ApiRequest::del(settingsPath(u"print-templates", templateId)));
}

QCoro::Task<QByteArray> PrintSettingsApi::getPrintTemplatePreviewPdf(const QString& templateId) const
{
    // Spelled out with apiPath because the settingsPath overloads end at the id and this route
    // needs one more segment after it.
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"settings", u"print-templates", templateId, u"preview" })));
}

QCoro::Task<JsonList> PrintSettingsApi::getTermContractTemplates() const
{
    // The list key is "templates", the same as for print templates, although the areas differ.
    return m_api.fetchList(ApiRequest::get(settingsPath(u"term-contract-templates")), "templates");
}

QCoro::Task<QJsonObject> PrintSettingsApi::createTermContractTemplate(const QJsonObject& contractTemplate) const
{
    // Returns the whole answer, as the print template calls do; the tag and prompt calls below
    // unwrap theirs.
    return m_api.fetchObject(ApiRequest::post(settingsPath(u"term-contract-templates")).withBody(contractTemplate));
}

QCoro::Task<QJsonObject> PrintSettingsApi::updateTermContractTemplate(
    const QString& templateId, const QJsonObject& contractTemplate) const
{
    return m_api.fetchObject(
        ApiRequest::put(settingsPath(u"term-contract-templates", templateId)).withBody(contractTemplate));
}

QCoro::Task<void> PrintSettingsApi::deleteTermContractTemplate(const QString& templateId) const
{
    return m_api.fetchNothing(ApiRequest::del(settingsPath(u"term-contract-templates", templateId)));
}

QCoro::Task<QJsonObject> PrintSettingsApi::getContractMessageSettings() const
{
    return m_api.fetchNested(ApiRequest::get(settingsPath(u"contract-messages")), "settings");
}

QCoro::Task<QJsonObject> PrintSettingsApi::updateContractMessageSettings(const QJsonObject& settings) const
{
    // Reads the same "settings" key as the getter, so the result of an update can replace what
    // getContractMessageSettings returned.
    return m_api.fetchNested(ApiRequest::put(settingsPath(u"contract-messages")).withBody(settings), "settings");
}

QCoro::Task<JsonList> PrintSettingsApi::getMedicalRecordTags(
    std::optional<QString> recordType, std::optional<QString> documentTypeId) const
{
    // The two filters are independent: (std::nullopt, "7") sends document_type_id=7 alone. An
    // empty string is still a given value, so a caller that wants no filter has to pass
    // std::nullopt.
    return m_api.fetchList(
        ApiRequest::get(settingsPath(u"medical-record-tags"))
            .withQuery(ApiQuery().opt("record_type", recordType).opt("document_type_id", documentTypeId)),
        "tags");
}

QCoro::Task<QJsonObject> PrintSettingsApi::createMedicalRecordTag(const QJsonObject& tag) const
{
    // The tag is sent bare but answered wrapped: the body is the tag's own fields, and the result
    // is taken from under "tag".
    return m_api.fetchNested(ApiRequest::post(settingsPath(u"medical-record-tags")).withBody(tag), "tag");
}

QCoro::Task<QJsonObject> PrintSettingsApi::updateMedicalRecordTag(const QString& tagId, const QJsonObject& tag) const
{
    return m_api.fetchNested(ApiRequest::put(settingsPath(u"medical-record-tags", tagId)).withBody(tag), "tag");
}

QCoro::Task<void> PrintSettingsApi::deleteMedicalRecordTag(const QString& tagId) const
{
    return m_api.fetchNothing(ApiRequest::del(settingsPath(u"medical-record-tags", tagId)));
}

QCoro::Task<JsonList> PrintSettingsApi::getMedicalRecordAiPrompts() const
{
    return m_api.fetchList(ApiRequest::get(settingsPath(u"medical-record-ai-prompts")), "prompts");
}

QCoro::Task<QJsonObject> PrintSettingsApi::createMedicalRecordAiPrompt(const QJsonObject& prompt) const
{
    return m_api.fetchNested(ApiRequest::post(settingsPath(u"medical-record-ai-prompts")).withBody(prompt), "prompt");
}

QCoro::Task<QJsonObject> PrintSettingsApi::updateMedicalRecordAiPrompt(
    const QString& promptId, const QJsonObject& prompt) const
{
    // Same pattern as the tags, with "prompt" as the key for one item and "prompts" for the list.
    // The id travels in the path, and the body is whatever the caller built.
    return m_api.fetchNested(
        ApiRequest::put(settingsPath(u"medical-record-ai-prompts", promptId)).withBody(prompt), "prompt");
}

QCoro::Task<void> PrintSettingsApi::deleteMedicalRecordAiPrompt(const QString& promptId) const
{
    return m_api.fetchNothing(ApiRequest::del(settingsPath(u"medical-record-ai-prompts", promptId)));
}

} // namespace oravela
