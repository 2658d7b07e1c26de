#include "features/team_chat/models/team_chat_conversation.h"

#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "features/team_chat/models/team_chat_json.h"
#include "features/team_chat/models/team_chat_time.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Null or absent is none; another type than an object is a shape error.
std::optional<QJsonObject> teamChatOptionalMap(const QJsonObject& json, QStringView key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isObject())
        throw ResponseTypeError(key.toString());
    return value.toObject();
}

std::optional<QDateTime> teamChatTimeField(const QJsonObject& json, QStringView key)
{
    const std::optional<QString> text = teamChatText(json, key);
    return text ? teamChatInstant(QJsonValue(*text)) : std::nullopt;
}

QList<TeamChatParticipant> teamChatParticipantsOf(const QJsonObject& json)
{
    const QJsonValue value = json.value(u"participants");
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ResponseTypeError(QStringLiteral("participants"));
    QList<TeamChatParticipant> participants;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            throw ResponseTypeError(QStringLiteral("participants"));
        participants.append(TeamChatParticipant::fromJson(element.toObject()));
    }
    return participants;
}

} // namespace

TeamChatParticipant TeamChatParticipant::fromJson(const QJsonObject& json)
{
    TeamChatParticipant participant;
    participant.id = jsonIdAsInt(json.value(u"id")).value_or(0);
    participant.name = optionalText(json.value(u"name")).value_or(participant.name);
    participant.email = optionalText(json.value(u"email"));
    participant.avatarUrl = optionalText(json.value(u"avatar_url"));
    return participant;
}

TeamChatConversation TeamChatConversation::fromJson(const QJsonObject& json)
{
    TeamChatConversation conversation;
    conversation.id = jsonIdAsString(json.value(u"id")).value_or(QString());
    conversation.type = teamChatText(json, u"type").value_or(conversation.type);
    conversation.name = teamChatText(json, u"name").value_or(conversation.name);
    conversation.unreadCount = teamChatInteger(json, u"unread_count").value_or(0);
    conversation.participants = teamChatParticipantsOf(json);
    if (const std::optional<QJsonObject> last = teamChatOptionalMap(json, u"last_message")) {
        conversation.lastMessageBody = teamChatText(*last, u"body");
        conversation.lastMessageAt = teamChatTimeField(*last, u"created_at");
        conversation.lastMessageId = jsonIdAsString(last->value(u"id"));
        conversation.lastMessageUserId = jsonIdAsString(last->value(u"user_id"));
    }
    conversation.updatedAt = teamChatTimeField(json, u"updated_at");
    conversation.avatarUrl = teamChatText(json, u"avatar_url");
    conversation.avatarIcon = teamChatText(json, u"avatar_icon");
    conversation.avatarColor = teamChatText(json, u"avatar_color");
    return conversation;
}

QDateTime TeamChatConversation::sortKey() const
{
    if (lastMessageAt)
        return *lastMessageAt;
    if (updatedAt)
        return *updatedAt;
    return teamChatEpoch();
}

TeamChatConversation TeamChatConversation::copyWith(qint64 unread) const
{
    TeamChatConversation copy = *this;
    copy.unreadCount = unread;
    return copy;
}

} // namespace oravela
