#pragma once

#include "core/widgets/conversation/conversation_tile.h"
#include "core/widgets/conversation/message_bubble.h"

#include <QJsonObject>

#include <functional>

namespace oravela {

// How the WhatsApp page's records become the conversation view's rows and bubbles.

// The WhatsApp green of the list's tint, unread marks and the composer's buttons.
inline const QColor whatsAppAccent = QColor::fromRgba(0xFF00A884);
// The band of the page's headers.
inline const QColor whatsAppBand = QColor::fromRgba(0xFF075E54);

ConversationTileContent whatsAppConversationTile(const QJsonObject& conversation);
ConversationListAdapter whatsAppConversationListAdapter();

// The bubbles of the open conversation, read when a bubble is first drawn.
MessageBubbleAdapter whatsAppMessageBubbleAdapter(std::function<QJsonObject()> openConversation);

// The chat header's avatar (radius 20, ringed).
ContactAvatarFace whatsAppHeaderAvatar(const QJsonObject& conversation);

} // namespace oravela
