/*
 * Carries a WhatsApp number between its service record, the edit form and the body sent back.
 * opening fills the state from a record or from the defaults of a new number,
 * whatsappInstanceFormError checks it, and whatsappInstancePayload turns it into JSON. The payload
 * does no checking of its own, so the error check has to come first. Stored tokens pass through
 * this cycle only as two flags, which let an empty token field be accepted.
 */
#include "features/whatsapp/models/whatsapp_instance_form.h"

namespace oravela {

namespace {

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

void insertTrimmed(QJsonObject& body, const char* key, const QString& text)
{
    body.insert(QLatin1String(key), text.trimmed());
}

// Unlike insertTrimmed, which writes a blank text as an empty value, this leaves the key out
// altogether.
void insertToken(QJsonObject& body, const char* key, const QString& token)
{
    if (!blank(token))
        insertTrimmed(body, key, token);
}

} // namespace

WhatsAppInstanceFormState WhatsAppInstanceFormState::opening(
    const std::optional<QJsonObject>& record, const JsonList& offeredUnits)
{
    WhatsAppInstanceFormState form;
    if (!record) {
        // With two or more units offered nothing is ticked, so the user has to choose before the
        // form passes its check.
        if (offeredUnits.size() == 1) {
            if (const auto id = jsonIdAsString(offeredUnits.first().value(u"id")))
                form.unitIds.append(*id);
        }
        return form;
    }
    const QJsonObject& r = *record;
    form.name = readText(r, u"name");
    form.phone = readText(r, u"phone");
    form.provider = readText(r, u"provider", QStringLiteral("evolution"));
    // A record already on this provider opens with the consent given, so editing it does not ask
    // again. One opened on another provider starts without it, and switching to "evolution" then
    // requires the tick. A record without a provider falls back to "evolution" above and counts as
    // agreed.
    form.evolutionConsent = form.provider == u"evolution";
    // Only a JSON true counts; a missing key, a null or a text such as "true" leaves the flag
    // false and the token required.
    form.hasSavedMetaToken = r.value(u"meta_has_token") == QJsonValue(true);
    form.hasSavedSuriToken = r.value(u"suri_has_token") == QJsonValue(true);
    for (const QJsonObject& unit : readList(r, u"units")) {
        const QJsonValue id = unit.value(u"id");
        if (id.isString())
            form.unitIds.append(id.toString());
    }
    form.metaPhoneNumberId = readText(r, u"meta_phone_number_id");
    form.metaWabaId = readText(r, u"meta_waba_id");
    form.metaTemplate = readText(r, u"meta_notification_template");
    form.metaTemplateLang = readText(r, u"meta_notification_template_lang", QStringLiteral("pt_BR"));
    form.suriApiUrl = readText(r, u"suri_api_url");
    form.suriChatbotId = readText(r, u"suri_chatbot_id");
    form.suriChannelId = readText(r, u"suri_channel_id");
    form.suriTemplateId = readText(r, u"suri_notification_template_id");
    return form;
}

// The checks run in a fixed order and stop at the first failure, so the user sees one message at a
// time. Settings of a provider that is not chosen are not looked at, even if they are half filled.
std::optional<QString> whatsappInstanceFormError(const WhatsAppInstanceFormState& form)
{
    if (blank(form.name))
        return QStringLiteral("Informe o apelido do número.");
    if (form.provider == u"evolution" && !form.evolutionConsent)
        return QStringLiteral("Para usar a Evolution API, confirme que leu e concorda com os riscos.");
    if (form.provider == u"meta") {
        if (blank(form.metaPhoneNumberId))
            return QStringLiteral("Informe o ID do número (phone number ID) da Meta.");
        // A blank token passes only when the service already stores one; a new number has no such
        // flag and must bring its own.
        if (blank(form.metaToken) && !form.hasSavedMetaToken)
            return QStringLiteral("Informe o token de acesso da Meta.");
    }
    if (form.provider == u"suri") {
        if (blank(form.suriApiUrl))
            return QStringLiteral("Informe o endereço da API da Suri.");
        if (!form.suriApiUrl.trimmed().toLower().startsWith(u"https://"))
            return QStringLiteral("O endereço da API da Suri precisa começar com https://.");
        if (blank(form.suriChatbotId))
            return QStringLiteral("Informe o ID do chatbot da Suri.");
        if (blank(form.suriChannelId))
            return QStringLiteral("Informe o ID do canal de WhatsApp da Suri.");
        if (blank(form.suriToken) && !form.hasSavedSuriToken)
            return QStringLiteral("Informe o token de acesso da Suri.");
    }
    if (form.unitIds.isEmpty())
        return QStringLiteral("Selecione ao menos uma clínica.");
    return std::nullopt;
}

QJsonObject whatsappInstancePayload(const WhatsAppInstanceFormState& form)
{
    QJsonObject body;
    insertTrimmed(body, "name", form.name);
    insertTrimmed(body, "phone", form.phone);
    body.insert(QStringLiteral("provider"), form.provider);
    body.insert(QStringLiteral("unit_ids"), QJsonArray::fromStringList(form.unitIds));
    // Only the chosen provider's keys go out: Meta values typed before switching to Suri stay in
    // the form and are not sent. "evolution" adds nothing to the common keys.
    if (form.provider == u"meta") {
        insertTrimmed(body, "meta_phone_number_id", form.metaPhoneNumberId);
        insertTrimmed(body, "meta_waba_id", form.metaWabaId);
        insertToken(body, "meta_access_token", form.metaToken);
        // A cleared template is sent as an empty text, so the service is told of the change,
        // whereas a blank token is not mentioned.
        insertTrimmed(body, "meta_notification_template", form.metaTemplate);
        insertTrimmed(body, "meta_notification_template_lang", form.metaTemplateLang);
    } else if (form.provider == u"suri") {
        insertTrimmed(body, "suri_api_url", form.suriApiUrl);
        insertToken(body, "suri_access_token", form.suriToken);
        insertTrimmed(body, "suri_chatbot_id", form.suriChatbotId);
        insertTrimmed(body, "suri_channel_id", form.suriChannelId);
        insertTrimmed(body, "suri_notification_template_id", form.suriTemplateId);
    }
    return body;
}

} // namespace oravela
