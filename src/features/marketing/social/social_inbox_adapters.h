#pragma once

#include "core/widgets/conversation/conversation_tile.h"
#include "core/widgets/conversation/message_bubble.h"

#include <QJsonObject>

#include <functional>

namespace oravela {

class ClinicClock;

// How the social inbox's conversations and messages become the conversation view's rows and bubbles.

ConversationTileContent socialConversationTile(const QJsonObject& conversation, const ClinicClock& clock);
ConversationListAdapter socialConversationListAdapter();

// The e-mail body as text: read through the rich-text reader, which keeps no script, style or picture.
QString socialEmailText(const QString& html);
// The e-mail body as the bubble draws it: the same reading, with its bold, italic, struck and code pieces.
QList<MarkupSpan> socialEmailSpans(const QString& html);
// Whether the message's HTML body has anything to show.
bool socialHasHtmlBody(const QJsonObject& message);
// "name · size" of each attachment.
QStringList socialAttachmentLabels(const QJsonObject& message);

// `channel` names the open conversation's channel (WhatsApp texts carry their markup).
MessageBubbleAdapter socialMessageBubbleAdapter(std::function<QString()> channel);

} // namespace oravela
