#pragma once

#include "core/json/json_read.h"
#include "core/widgets/conversation/message_bubble.h"
#include "features/team_chat/models/support_chat_records.h"

#include <QList>

namespace oravela {

// The support chat's messages as the kit's thread reads them, and the bubble of each: the user's text
// plain, support's Markdown (through the sanitising renderer) with its actions and link chips under it.
JsonList supportChatThreadRecords(const QList<SupportChatMessage>& messages);
MessageBubbleContent supportChatBubble(const JsonList& messages, qsizetype index);

} // namespace oravela
