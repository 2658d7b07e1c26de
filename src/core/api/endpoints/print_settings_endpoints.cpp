/*
 * Reads and edits the settings for print templates, term contract templates, contract messages,
 * medical record tags and AI prompts by sending requests below the settings path. The two
 * settingsPath overloads supply the address, with an id when one entry is meant, and an inherited
 * fetch helper unpacks the reply. The key given to that helper must match the reply: lists use a
 * plural key, while single entries come either under a key of their own or as the bare object.
 * Bodies are passed on as received, so their fields are the caller's responsibility.
 */
#include "core/api/endpoints/print_settings_endpoints.h"

namespace oravela {

namespace {

// Addresses a whole area, used for listing, for creating, and for contract messages, which have no
// id. The area "print-templates" gives the parts settings, print-templates.
QString settingsPath(QStringView area) { return apiPath({ u"settings", area }); }

// Addresses one entry of an area, as in settings, print-templates, 12 for the id "12". The id must
// be that of an entry in the same area, since nothing in its type ties it to one.
QString settingsPath(QStringView area, const QString& id) { return apiPath({ u"settings", area, id }); }

} // namespace

QCoro::Task<JsonList> PrintSettingsEndpoints::getPrintTemplates() const
{
    return fetchList(ApiRequest::get(settingsPath(u"print-templates")), "templates");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::getPrintTemplate(const QString& templateId) const
{
    // Reading one template unwraps the "template" key, whereas creating and updating take the
    // reply object as it is. Keep this difference when changing either side, or callers receive
    // the wrong level of the JSON.
    return fetchNested(ApiRequest::get(settingsPath(u"print-templates", templateId)), "template");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::createPrintTemplate(const QJsonObject& printTemplate) const
{
    return fetchObject(ApiRequest::post(settingsPath(u"print-templates")).withBody(printTemplate));
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::updatePrintTemplate(
    const QString& templateId, const QJsonObject& changes) const
{
    return fetchObject(ApiRequest::put(settingsPath(u"print-templates", templateId)).withBody(changes));
}

QCoro::Task<void> PrintSettingsEndpoints::deletePrintTemplate(const QString& templateId) const
{
    return fetchNothing(ApiRequest::del(settingsPath(u"print-templates", templateId)));
}

QCoro::Task<QByteArray> PrintSettingsEndpoints::getPrintTemplatePreviewPdf(const QString& templateId) const
{
    // The path has a part after the id, which neither settingsPath overload can express, so it is
    // spelled out in full.
    return fetchPdf(ApiRequest::get(apiPath({ u"settings", u"print-templates", templateId, u"preview" })));
}

QCoro::Task<JsonList> PrintSettingsEndpoints::getTermContractTemplates() const
{
    // Contract templates are listed under the same "templates" key as print templates; the area in
    // the path is what separates the two.
    return fetchList(ApiRequest::get(settingsPath(u"term-contract-templates")), "templates");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::createTermContractTemplate(const QJsonObject& contractTemplate) const
{
    return fetchObject(ApiRequest::post(settingsPath(u"term-contract-templates")).withBody(contractTemplate));
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::updateTermContractTemplate(
    const QString& templateId, const QJsonObject& contractTemplate) const
{
    // As with print templates, the reply to a write is used whole, without unwrapping a key.
    return fetchObject(
        ApiRequest::put(settingsPath(u"term-contract-templates", templateId)).withBody(contractTemplate));
}

QCoro::Task<void> PrintSettingsEndpoints::deleteTermContractTemplate(const QString& templateId) const
{
    return fetchNothing(ApiRequest::del(settingsPath(u"term-contract-templates", templateId)));
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::getContractMessageSettings() const
{
    // There is one settings object for this area, so it is read and written at the area path
    // without an id.
    return fetchNested(ApiRequest::get(settingsPath(u"contract-messages")), "settings");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::updateContractMessageSettings(const QJsonObject& settings) const
{
    // The reply is unwrapped from "settings" just as in the read, so a caller can replace its copy
    // with the returned object.
    return fetchNested(ApiRequest::put(settingsPath(u"contract-messages")).withBody(settings), "settings");
}

QCoro::Task<JsonList> PrintSettingsEndpoints::getMedicalRecordTags(
    std::optional<QString> recordType, std::optional<QString> documentTypeId) const
{
    // The two filters are independent optionals and can be given together, singly or not at all;
    // both go to opt still wrapped, so no case needs a branch here.
    return fetchList(ApiRequest::get(settingsPath(u"medical-record-tags"))
                         .withQuery(ApiQuery().opt("record_type", recordType).opt("document_type_id", documentTypeId)),
        "tags");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::createMedicalRecordTag(const QJsonObject& tag) const
{
    // A created tag comes back under the singular "tag", while the listing uses "tags".
    return fetchNested(ApiRequest::post(settingsPath(u"medical-record-tags")).withBody(tag), "tag");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::updateMedicalRecordTag(
    const QString& tagId, const QJsonObject& tag) const
{
    return fetchNested(ApiRequest::put(settingsPath(u"medical-record-tags", tagId)).withBody(tag), "tag");
}

QCoro::Task<void> PrintSettingsEndpoints::deleteMedicalRecordTag(const QString& tagId) const
{
    return fetchNothing(ApiRequest::del(settingsPath(u"medical-record-tags", tagId)));
}

QCoro::Task<JsonList> PrintSettingsEndpoints::getMedicalRecordAiPrompts() const
{
    // Prompts follow the same scheme as tags: "prompts" for the list and "prompt" for one entry.
    return fetchList(ApiRequest::get(settingsPath(u"medical-record-ai-prompts")), "prompts");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::createMedicalRecordAiPrompt(const QJsonObject& prompt) const
{
    return fetchNested(ApiRequest::post(settingsPath(u"medical-record-ai-prompts")).withBody(prompt), "prompt");
}

QCoro::Task<QJsonObject> PrintSettingsEndpoints::updateMedicalRecordAiPrompt(
    const QString& promptId, const QJsonObject& prompt) const
{
    // The id is taken from promptId for the path; any id inside the prompt object is neither read
    // nor compared here.
    return fetchNested(
        ApiRequest::put(settingsPath(u"medical-record-ai-prompts", promptId)).withBody(prompt), "prompt");
}

QCoro::Task<void> PrintSettingsEndpoints::deleteMedicalRecordAiPrompt(const QString& promptId) const
{
    return fetchNothing(ApiRequest::del(settingsPath(u"medical-record-ai-prompts", promptId)));
}

} // namespace oravela
