#pragma once

#include "core/widgets/conversation/message_bubble.h"
#include "features/team_chat/models/team_chat_message.h"

#include <QHash>
#include <QList>

#include <optional>

namespace oravela {

// What the thread view is given for one message: the facts the window works out (the user's own, the
// author's photo, the highlight) beside the message, in the keys the bubble adapter below reads.
QJsonObject teamChatBubbleRecord(const TeamChatMessage& message, bool mine, const QString& avatarUrl, bool highlighted);
MessageBubbleAdapter teamChatBubbleAdapter();
// A body with its mentions as bold "@name" pieces; the rest plain.
QList<MarkupSpan> teamChatBodySpans(const QString& body);
// "dd/MM HH:mm" on the clinic's clock; empty without a time.
QString teamChatTimeText(const std::optional<QDateTime>& instant);

} // namespace oravela
