/*
 * Decides what the chat shows about the AI attendant, suggestions and ready messages, from JSON
 * records and the composer's text, with no state kept between calls. The chip and the strip share
 * one test of whether the agent runs, then read different keys. For ready messages,
 * whatsAppTemplateQuery's result feeds both whatsAppShownTemplates and whatsAppNoTemplatesText.
 */
#include "features/whatsapp/models/whatsapp_assistant_rules.h"

#include "core/theme/app_colors.h"
#include "core/utils/search_fold.h"

#include <QJsonObject>

namespace oravela {

namespace {

// Both flags must be the JSON value true: a missing key, the number 1 or the text "true" counts as
// not running. A value that is no object reads as an empty one.
bool whatsAppAgentRunning(const QJsonValue& agent)
{
    const QJsonObject map = agent.toObject();
    return agent.isObject() && map.value(u"configured") == QJsonValue(true)
        && map.value(u"enabled") == QJsonValue(true);
}

} // namespace

std::optional<WhatsAppAgentChip> whatsAppAgentChip(const QJsonValue& agent)
{
    // An agent tied to another number gets no chip here, while the strip still explains that
    // state.
    if (!whatsAppAgentRunning(agent) || agent.toObject().value(u"status").toString() == u"other_number")
        return std::nullopt;
    if (agent.toObject().value(u"paused") == QJsonValue(true))
        return WhatsAppAgentChip { true, QStringLiteral("IA pausada"), QStringLiteral("smart_toy_outlined"),
            QColor::fromRgb(0x757575) };
    return WhatsAppAgentChip { false, QStringLiteral("IA ativa"), QStringLiteral("smart_toy"),
        QColor::fromRgb(0x388E3C) };
}

std::optional<WhatsAppAgentStrip> whatsAppAgentStrip(const QJsonValue& agent)
{
    if (!whatsAppAgentRunning(agent))
        return std::nullopt;
    const QString status = agent.toObject().value(u"status").toString();
    if (status == u"active")
        return WhatsAppAgentStrip { QStringLiteral("smart_toy"),
            QStringLiteral("O atendente IA responderá automaticamente."), appColors().success };
    if (status == u"paused")
        return WhatsAppAgentStrip { QStringLiteral("pause_circle_outline"),
            QStringLiteral("Atendente IA pausado — responda manualmente."), appColors().inkMuted };
    if (status == u"outside_hours")
        return WhatsAppAgentStrip { QStringLiteral("nightlight_outlined"),
            QStringLiteral("Fora do horário do atendente IA — não responderá agora."), QColor::fromRgb(0xEF6C00) };
    if (status == u"other_number")
        return WhatsAppAgentStrip { QStringLiteral("phone_forwarded_outlined"),
            QStringLiteral("Atendente IA está ligado em outro número — aqui a equipe responde."),
            appColors().inkMuted };
    return std::nullopt;
}

QString whatsAppAgentMenuText(const QJsonObject& conversation)
{
    // A missing or non-boolean `agent_paused` counts as not paused, so the menu offers to pause.
    return conversation.value(u"agent_paused") == QJsonValue(true) ? QStringLiteral("Retomar Atendente IA")
                                                                   : QStringLiteral("Pausar Atendente IA");
}

std::optional<QString> whatsAppLastPatientText(const JsonList& messages)
{
    // Walks from the back, so the list must run from oldest to newest. With in "Oi", in "  ", out
    // "Olá", the last two are passed over and "Oi" is answered.
    for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
        const QString body = message->value(u"body").toString().trimmed();
        if (message->value(u"direction").toString() == u"in" && !body.isEmpty())
            return body;
    }
    return std::nullopt;
}

QString whatsAppSuggestionFailureText(int status)
{
    if (status == 501)
        return QStringLiteral("IA Zurodivir não configurada neste número.");
    if (status == 429)
        return QStringLiteral("IA ocupada no momento. Tente novamente em instantes.");
    return QStringLiteral("Não foi possível gerar a sugestão.");
}

JsonList whatsAppShownTemplates(const JsonList& templates, const std::optional<QString>& query)
{
    const QString folded = foldSearchText(query.value_or(QString()).trimmed());
    // No query, a bare "/" and one of spaces all end here with the full list.
    if (folded.isEmpty())
        return templates;
    JsonList shown;
    for (const QJsonObject& entry : templates) {
        // Name and body are joined by a space, so a query may also match across the end of one and
        // the start of the other.
        const QString text = entry.value(u"name").toString() + u' ' + entry.value(u"body").toString();
        if (foldSearchText(text).contains(folded))
            shown.append(entry);
    }
    return shown;
}

std::optional<QString> whatsAppTemplateQuery(const QString& composerText)
{
    // None means the text is no query, which differs from an empty query: "/" gives "" and "/ret"
    // gives "ret", while "oi /ret" gives none.
    if (!composerText.startsWith(u'/') || composerText.contains(u'\n'))
        return std::nullopt;
    return composerText.mid(1);
}

QString whatsAppNoTemplatesText(bool hasTemplates, const std::optional<QString>& query)
{
    // Having no ready messages at all takes precedence over a query that found nothing.
    if (!hasTemplates)
        return QStringLiteral("Nenhuma mensagem pronta ainda. Toque em Cadastrar para criar a primeira.");
    return QStringLiteral("Nenhuma mensagem pronta com \"%1\".").arg(query.value_or(QString()));
}

} // namespace oravela
