/*
 * Builds message and attachment records from the service's JSON. Names and body are read strictly
 * and throw on a wrong type, while ids, time and attachment fall back to an empty value or none.
 */
#include "features/team_chat/models/team_chat_message.h"

#include "core/json/json_read.h"
#include "features/team_chat/models/team_chat_json.h"
#include "features/team_chat/models/team_chat_time.h"

namespace oravela {

TeamChatAttachment TeamChatAttachment::fromJson(const QJsonObject& json)
{
    TeamChatAttachment attachment;
    attachment.kind = readText(json, u"kind");
    attachment.url = readText(json, u"url");
    // Without a download address of its own, the file is downloaded from the address it is shown
    // from.
    attachment.downloadUrl = readOptionalText(json, u"download_url").value_or(attachment.url);
    attachment.originalName = readOptionalText(json, u"original_name").value_or(attachment.originalName);
    return attachment;
}

TeamChatMessage TeamChatMessage::fromJson(const QJsonObject& json)
{
    TeamChatMessage message;
    // When no id can be read the message is kept with an empty one, so callers cannot count on ids
    // being unique.
    message.id = jsonIdAsString(json.value(u"id")).value_or(QString());
    message.conversationId = jsonIdAsString(json.value(u"conversation_id"));
    message.userId = jsonIdAsString(json.value(u"user_id"));
    message.userName = teamChatText(json, u"user_name").value_or(message.userName);
    message.body = teamChatText(json, u"body").value_or(QString());
    // A time that is not a text is no time; the message itself still shows.
    const QJsonValue createdAt = json.value(u"created_at");
    // Empty when the value is not a text. Unlike createdAt, it still holds a text that could not
    // be read as a time.
    message.createdAtText = createdAt.toString();
    message.createdAt = teamChatInstant(createdAt);
    if (const QJsonValue attachment = json.value(u"attachment"); attachment.isObject())
        message.attachment = TeamChatAttachment::fromJson(attachment.toObject());
    return message;
}

} // namespace oravela
