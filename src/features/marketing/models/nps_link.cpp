/*
 * Builds the click-to-chat address of a survey link from its JSON record: the patient's number
 * when one can be formed, and a fixed Portuguese message ending in the link's url.
 */
#include "features/marketing/models/nps_link.h"

#include "core/utils/whatsapp_click_to_chat.h"

namespace oravela {

namespace {

QString npsDigitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Only ASCII digits pass, which QChar::isDigit would not ensure; signs, spaces and
        // brackets fall away.
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

} // namespace

bool isGeneralNpsLink(const QJsonObject& link) { return !link.value(u"patient").isObject(); }

QString npsWhatsappMessage(const QJsonObject& link)
{
    return QStringLiteral("Olá! Sua opinião é muito importante para nós. Responda nossa pesquisa rapidinho: ")
        + link.value(u"url").toString();
}

std::optional<QString> npsPatientPhoneNumber(const QJsonObject& link)
{
    if (isGeneralNpsLink(link))
        return std::nullopt;
    const QJsonObject patient = link.value(u"patient").toObject();
    const QString phone = npsDigitsOf(patient.value(u"phone").toString());
    if (phone.isEmpty())
        return std::nullopt;
    const QJsonValue country = patient.value(u"phone_country_code");
    // A code that is missing or not a JSON string counts as "+55", so the phone "(11) 5550-0100"
    // becomes 551155500100.
    const QString code = country.isString() ? country.toString() : QStringLiteral("+55");
    return npsDigitsOf(code) + phone;
}

QString npsWhatsappAddress(const QJsonObject& link)
{
    return whatsappClickToChatAddress(npsPatientPhoneNumber(link).value_or(QString()), npsWhatsappMessage(link));
}

} // namespace oravela
