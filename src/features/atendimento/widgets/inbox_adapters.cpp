/*
 * Turns the inbox's conversation and message records into the content that the shared tile and
 * bubble widgets draw. The list adapter hands out inboxConversationTile as its tile function,
 * while the bubble adapter holds a callback that gives the selected conversation.
 */
#include "features/atendimento/widgets/inbox_adapters.h"

#include "core/json/json_read.h"
#include "features/atendimento/models/inbox_rules.h"

namespace oravela {

ConversationTileContent inboxConversationTile(const QJsonObject& conversation)
{
    ConversationTileContent tile;
    tile.id = inboxIdOf(conversation);
    tile.title = inboxRowTitle(conversation);
    tile.preview = inboxRowSubtitle(conversation);
    tile.countText = QString::number(readInt(conversation, u"messages_count"));
    // The label repeats the tile's title, so the title must be set before the face is built.
    tile.avatar = ContactAvatarFace { .label = tile.title,
        .pictureUrl = readText(conversation, u"whatsapp_avatar_url"),
        .photoUrl = readText(readMap(conversation, u"patient"), u"photo_url"),
        .radius = 20,
        .colored = inboxIsOpen(conversation),
        .outlined = false,
        .group = inboxIsGroup(conversation) };
    return tile;
}

ConversationListAdapter inboxConversationListAdapter()
{
    // No inbox row has the chips' line.
    return ConversationListAdapter { .id = inboxIdOf,
        .tile = inboxConversationTile,
        .hasChips = [](const QJsonObject&) { return false; },
        .chipsOnEveryRow = false };
}

MessageBubbleAdapter inboxMessageBubbleAdapter(std::function<QJsonObject()> selected)
{
    return [selected = std::move(selected)](const JsonList& messages, qsizetype index) {
        const QJsonObject& message = messages.at(index);
        MessageBubbleContent bubble;
        bubble.id = inboxIdOf(message);
        bubble.outgoing = readText(message, u"direction") == u"out";
        // The selection is asked for at each incoming bubble, not when the adapter is made, so one
        // adapter keeps working as the selection changes; outgoing bubbles skip the call.
        if (!bubble.outgoing && inboxIsGroup(selected()))
            bubble.senderName = readText(message, u"sender_name");
        bubble.revoked = readBool(message, u"revoked");
        bubble.text = { MarkupSpan { readText(message, u"body") } };
        return bubble;
    };
}

} // namespace oravela
