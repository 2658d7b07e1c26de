#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// At most this many messages are asked for and drawn.
inline constexpr qsizetype quickChatMessageLimit = 30;

// The clinic's sending number and the patient's receiving number, trimmed (empty when unknown).
struct QuickChatNumbers
{
    QString sender = {};
    QString recipient = {};
};

// The patient's most recently updated conversation among those that really belong to the patient; a
// missing or unreadable update time ranks last.
std::optional<QString> latestPatientConversationId(const JsonList& conversations, const QString& patientId);

QuickChatNumbers quickChatNumbers(const QJsonObject& conversation);

// The bubble's text; "Anexo" marks an attachment without text (see quickChatIsAttachment).
QString quickChatMessageText(const QJsonObject& message);
bool quickChatIsAttachment(const QJsonObject& message);
// "dd/MM HH:mm" in the computer's time zone; empty when the time is missing or unreadable.
QString quickChatMessageTime(const QJsonObject& message);

// The newest messages only, oldest first.
JsonList quickChatShownMessages(const JsonList& messages);

// Where "Abrir conversa completa" leads.
QString quickChatFullModuleLocation(const std::optional<QString>& patientId);

} // namespace oravela
