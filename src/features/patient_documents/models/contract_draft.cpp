/*
 * Fills the term editor's ContractDraft from a clinic template or from a saved contract, and turns
 * it back into a request body. The source decides contractId: a template leaves it empty, a
 * contract gives its own id. contractPayload takes the edited content as an argument and does not
 * read draft.content.
 */
#include "features/patient_documents/models/contract_draft.h"

#include "core/json/json_read.h"

namespace oravela {

namespace {

QJsonObject contentOr(const QJsonValue& value)
{
    // Null, plain text or a missing value becomes an object with an empty body; an object passes
    // unchanged, even without a body key.
    return value.isObject() ? value.toObject() : QJsonObject { { "body", QString() } };
}

QString nameOr(const QJsonValue& value)
{
    const QString name = value.toString();
    return name.isEmpty() ? QStringLiteral("Documento") : name;
}

} // namespace

ContractDraft draftFromTemplate(const QJsonObject& termTemplate)
{
    // Filled by position: the nullopt is contractId. Three neighbouring fields are optional
    // strings, so swapping two would still compile.
    return { contentOr(termTemplate.value(u"content")), nameOr(termTemplate.value(u"name")),
        jsonIdAsString(termTemplate.value(u"id")), std::nullopt,
        jsonIdAsString(termTemplate.value(u"print_template_id")) };
}

ContractDraft draftFromContract(const QJsonObject& contract)
{
    return { contentOr(contract.value(u"custom_content")), nameOr(contract.value(u"template_name")),
        jsonIdAsString(contract.value(u"template_id")), jsonIdAsString(contract.value(u"id")),
        jsonIdAsString(contract.value(u"print_template_id")) };
}

QJsonObject contractPayload(const ContractDraft& draft, const QJsonObject& content)
{
    QJsonObject payload { { "template_name", draft.templateName }, { "custom_content", content } };
    // Without a template the key is left out altogether, unlike print_template_id below.
    if (draft.templateId)
        payload.insert("template_id", *draft.templateId);
    payload.insert("print_template_id", draft.printTemplateId ? QJsonValue(*draft.printTemplateId) : QJsonValue());
    return payload;
}

QString contractPickerSendLabel(int ticked, bool oneLink)
{
    if (ticked <= 0)
        return QStringLiteral("Marque os termos");
    // One ticked template falls through even with oneLink and reads "Enviar selecionados (1)".
    if (oneLink && ticked > 1)
        return QStringLiteral("Enviar em um link (%1)").arg(ticked);
    return QStringLiteral("Enviar selecionados (%1)").arg(ticked);
}

QString contractsSentNotice(int count, const QString& reply)
{
    if (count > 1)
        return QStringLiteral("%1 documentos enviados para assinatura.").arg(count);
    return reply.isEmpty() ? QStringLiteral("Documento enviado para assinatura.") : reply;
}

} // namespace oravela
