/*
 * Converts the JSON of two outreach flows, "termos" and "documentos", into settings structs and
 * back into JSON for saving. Reading fills gaps with defaults, so a missing flow still gives a
 * usable message. Writing trims the message but stores it even when blank, and the next read turns
 * that blank into the default text again. The guide's config travels through its struct, while the
 * documents' config is built anew from three keys. The functions keep no state.
 */
#include "features/clinical_notes/models/record_settings.h"

namespace oravela::record_settings {

QString defaultExecutionMessage()
{
    return QStringLiteral(
        "Olá {{primeiro_nome}}! Segue a guia do seu atendimento de {{titulo_documento}} para assinatura: "
        "{{link_assinatura}}");
}

QString defaultDocumentMessage()
{
    return QStringLiteral(
        "Olá {{primeiro_nome}}! Segue o documento {{titulo_documento}} enviado por {{nome_clinica}}.");
}

ExecutionGuideSettings executionGuideFrom(const JsonList& flows)
{
    QJsonObject termos;
    for (const QJsonObject& flow : flows) {
        const QString name = readText(flow, u"flow", readText(flow, u"key"));
        if (name == u"termos") {
            termos = flow;
            break;
        }
    }
    // Without a matching flow, termos stays an empty object: the guide is then off, its config is
    // empty and its message is the default.
    ExecutionGuideSettings settings;
    settings.config = readMap(termos, u"config");
    const bool flowEnabled = termos.value(u"enabled").toBool();
    const QJsonValue enabled = settings.config.value(u"execution_enabled");
    // Only a real boolean in the config overrides the flow's own switch. A flow with enabled true
    // and execution_enabled false gives false; a missing or textual execution_enabled gives true.
    settings.enabled = enabled.isBool() ? enabled.toBool() : flowEnabled;
    const QString message = readText(settings.config, u"execution_message");
    // Trimming only decides whether the text is blank; a message with spaces around it is returned
    // as stored.
    settings.message = message.trimmed().isEmpty() ? defaultExecutionMessage() : message;
    return settings;
}

QJsonObject executionGuideConfig(const ExecutionGuideSettings& settings)
{
    QJsonObject config = settings.config;
    config.insert("execution_enabled", settings.enabled);
    config.insert("execution_message", settings.message.trimmed());
    return config;
}

QString documentSendMessageFromOutreach(const QJsonObject& flows)
{
    const QString message = readText(readMap(readMap(flows, u"documentos"), u"config"), u"message").trimmed();
    return message.isEmpty() ? defaultDocumentMessage() : message;
}

DocumentDeliverySettings documentDeliveryFrom(const QJsonObject& flows)
{
    const QJsonObject config = readMap(readMap(flows, u"documentos"), u"config");
    // Only an explicit false closes a channel.
    return { config.value(u"whatsapp_enabled") != QJsonValue(false),
        config.value(u"email_enabled") != QJsonValue(false), documentSendMessageFromOutreach(flows) };
}

QJsonObject documentDeliveryFlow(const DocumentDeliverySettings& settings)
{
    // The flow goes out as enabled even with both channels off, because the channels are switched
    // by the two keys inside its config.
    return { { "enabled", true },
        { "config",
            QJsonObject { { "whatsapp_enabled", settings.whatsapp }, { "email_enabled", settings.email },
                { "message", settings.message.trimmed() } } } };
}

QList<std::pair<QString, QString>> executionMessageVariables()
{
    return { { QStringLiteral("Nome do Paciente"), QStringLiteral("{{nome_paciente}}") },
        { QStringLiteral("Primeiro Nome do Paciente"), QStringLiteral("{{primeiro_nome}}") },
        { QStringLiteral("Pronome de Tratamento"), QStringLiteral("{{pronome_tratamento}}") },
        { QStringLiteral("Nome do Profissional"), QStringLiteral("{{nome_profissional}}") },
        { QStringLiteral("Título do Documento"), QStringLiteral("{{titulo_documento}}") },
        { QStringLiteral("Link de Assinatura"), QStringLiteral("{{link_assinatura}}") },
        { QStringLiteral("Período do Dia"), QStringLiteral("{{periodo_dia}}") } };
}

QList<std::pair<QString, QString>> documentMessageVariables()
{
    return { { QStringLiteral("Primeiro Nome do Paciente"), QStringLiteral("{{primeiro_nome}}") },
        { QStringLiteral("Nome do Paciente"), QStringLiteral("{{nome_paciente}}") },
        { QStringLiteral("Título do Documento"), QStringLiteral("{{titulo_documento}}") },
        { QStringLiteral("Nome da Clínica"), QStringLiteral("{{nome_clinica}}") } };
}

} // namespace oravela::record_settings
