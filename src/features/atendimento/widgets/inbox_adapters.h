#pragma once

#include "core/widgets/conversation/conversation_tile.h"
#include "core/widgets/conversation/message_bubble.h"

#include <QJsonObject>

#include <functional>

namespace oravela {

// How the inbox's records become the conversation view's rows and bubbles.
ConversationTileContent inboxConversationTile(const QJsonObject& conversation);
ConversationListAdapter inboxConversationListAdapter();
// The bubbles of the selected conversation; a group's incoming bubbles carry their author's name.
MessageBubbleAdapter inboxMessageBubbleAdapter(std::function<QJsonObject()> selected);

} // namespace oravela
