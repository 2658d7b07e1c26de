#pragma once

#include "core/json/json_read.h"

#include <QColor>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// The header chip of a conversation's AI attendant; none when there is no active agent on its number.
struct WhatsAppAgentChip
{
    bool paused = false;
    QString text;
    QString icon;
    QColor color;

    bool operator==(const WhatsAppAgentChip&) const = default;
};
std::optional<WhatsAppAgentChip> whatsAppAgentChip(const QJsonValue& agent);

// The strip above the composer telling what the attendant does now; none for an unknown state.
struct WhatsAppAgentStrip
{
    QString icon;
    QString text;
    QColor color;

    bool operator==(const WhatsAppAgentStrip&) const = default;
};
std::optional<WhatsAppAgentStrip> whatsAppAgentStrip(const QJsonValue& agent);

// The header menu's entry for the attendant, from the conversation's `agent_paused`.
QString whatsAppAgentMenuText(const QJsonObject& conversation);

// The trimmed text of the newest incoming message that has one; none when no such message exists.
std::optional<QString> whatsAppLastPatientText(const JsonList& messages);

// The notice of a failed suggestion, by the service's status.
QString whatsAppSuggestionFailureText(int status);

// The ready messages a "/" query lists: all for an empty query, else those whose name and body, folded,
// hold the folded query, in the service's order.
JsonList whatsAppShownTemplates(const JsonList& templates, const std::optional<QString>& query);

// The query of the composer's text: what follows a leading "/" on a single line; none otherwise.
std::optional<QString> whatsAppTemplateQuery(const QString& composerText);

// What the ready-messages panel says when it lists nothing.
QString whatsAppNoTemplatesText(bool hasTemplates, const std::optional<QString>& query);

} // namespace oravela
