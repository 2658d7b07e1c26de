/*
 * Maps the video consultation settings from and to JSON and answers two questions about the texts
 * as typed. The default message is read but left out of what toJson() returns.
 */
#include "features/agenda_settings/models/telemedicine_settings.h"

#include "core/json/json_read.h"

namespace oravela {

TelemedicineSettings TelemedicineSettings::fromJson(const QJsonObject& settings)
{
    TelemedicineSettings read;
    read.consentText = readText(settings, u"consent_text");
    // A null or a value of another type also keeps acceptance required; just a literal false lifts
    // it.
    read.consentRequired = settings.value(u"consent_required") != QJsonValue(false);
    read.linkMessage = readText(settings, u"link_message");
    read.defaultLinkMessage = readText(settings, u"default_link_message");
    return read;
}

QJsonObject TelemedicineSettings::toJson() const
{
    return QJsonObject { { "consent_text", consentText.trimmed() }, { "consent_required", consentRequired },
        { "link_message", linkMessage.trimmed() } };
}

QString TelemedicineSettings::consentRuleText(const QString& consentText, bool required)
{
    // Blanks count as no text, and `required` is then not looked at.
    if (consentText.trimmed().isEmpty())
        return QStringLiteral("Vale quando houver um termo cadastrado.");
    return required ? QStringLiteral("O paciente só entra na sala depois de aceitar.")
                    : QStringLiteral("O paciente pode entrar sem aceitar, e isso fica registrado no prontuário.");
}

bool TelemedicineSettings::offersDefaultMessage(const QString& typedMessage) const
{
    // Only the typed side is trimmed: with the default "Olá", typing " Olá " offers nothing, while
    // an emptied field offers it.
    return !defaultLinkMessage.isEmpty() && typedMessage.trimmed() != defaultLinkMessage;
}

} // namespace oravela
