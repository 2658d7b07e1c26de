/*
 * Turns the JSON records of conversations and messages into the content structs that the shared
 * list and bubble widgets draw. The list adapter bundles plain functions of one conversation,
 * while the bubble adapter is a closure that also looks at the message before, the clinic clock
 * and the conversation open at that moment. Those neighbours decide the day divider and the
 * avatar. A record without an id still gets its tile or bubble, with an empty id.
 */
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/color_text.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/models/whatsapp_chat_time.h"
#include "features/whatsapp/whatsapp_delivery_icon.h"

#include <QJsonArray>

#include <memory>

namespace oravela {

namespace {

QList<ConversationChip> whatsAppContactChips(const QJsonObject& conversation)
{
    QList<ConversationChip> chips;
    const QJsonValue lead = conversation.value(u"lead");
    // A lead whose stage is missing or null adds no chip. The stage comes before the tags and is
    // the one chip with an icon.
    if (lead.isObject() && lead.toObject().value(u"stage").isObject()) {
        const QJsonObject stage = lead.toObject().value(u"stage").toObject();
        chips.append({ stage.value(u"name").toString(), parseHexColor(readOptionalText(stage, u"color")),
            QStringLiteral("filter_alt") });
    }
    for (const QJsonValue& tag : conversation.value(u"tags").toArray()) {
        if (!tag.isObject())
            continue;
        const QJsonObject record = tag.toObject();
        chips.append({ record.value(u"name").toString(), parseHexColor(readOptionalText(record, u"color")) });
    }
    return chips;
}

BadgeTone whatsAppStateTone(WhatsAppConversationState state)
{
    return state == WhatsAppConversationState::open ? BadgeTone::success : BadgeTone::neutral;
}

std::optional<MessageMediaContent> whatsAppMessageMedia(const QJsonObject& message)
{
    const QJsonObject storedFile = message.value(u"stored_file").toObject();
    std::optional<QString> id = jsonIdAsString(message.value(u"stored_file_id"));
    // The id on the message wins; the one inside stored_file is the fallback. With neither, the
    // message counts as having no media, whatever its media_type says.
    if (!id)
        id = jsonIdAsString(storedFile.value(u"id"));
    if (!id)
        return std::nullopt;
    const QString type = message.value(u"media_type").toString();
    const QString mime = storedFile.value(u"mime_type").toString();
    // The declared type or the MIME prefix is enough, tested in this order, and the rest stays a
    // plain file: a type of "document" with "image/png" is shown as an image, with
    // "application/pdf" as a file.
    MessageMediaKind kind = MessageMediaKind::file;
    if (type == u"image" || mime.startsWith(u"image/"))
        kind = MessageMediaKind::image;
    else if (type == u"audio" || mime.startsWith(u"audio/"))
        kind = MessageMediaKind::audio;
    else if (type == u"video")
        kind = MessageMediaKind::video;
    const QString name = storedFile.value(u"original_name").toString().trimmed();
    return MessageMediaContent { *id, kind, name.isEmpty() ? QStringLiteral("Anexo") : name };
}

bool whatsAppOutgoing(const QJsonObject& message) { return message.value(u"direction").toString() == u"out"; }

// The last message whose time was read: bubbles are made in order, so it is usually the next one's
// previous message, whose day then needs no second read.
struct WhatsAppLastMoment
{
    QJsonValue sent;
    QJsonValue created;
    std::optional<int> offset;
    WhatsAppMessageMoment moment;

    bool holds(const QJsonObject& message, const ClinicClock& clock) const
    {
        // The clock's offset is part of the key, since the same instant can fall on another day
        // once the offset changes.
        return offset == clock.offsetMinutes() && sent == message.value(u"sent_at")
            && created == message.value(u"created_at");
    }
};

// Returned by value, so a caller can keep one message's moment while the next call overwrites
// `last`.
WhatsAppMessageMoment whatsAppMomentOf(const QJsonObject& message, const ClinicClock& clock, WhatsAppLastMoment& last)
{
    if (!last.holds(message, clock))
        last = { message.value(u"sent_at"), message.value(u"created_at"), clock.offsetMinutes(),
            whatsAppMessageMoment(message, clock) };
    return last.moment;
}

} // namespace

ConversationTileContent whatsAppConversationTile(const QJsonObject& conversation)
{
    ConversationTileContent tile;
    tile.id = jsonIdAsString(conversation.value(u"id")).value_or(QString());
    tile.title = whatsAppConversationTitle(conversation);
    tile.owner = whatsAppOwnerFirstName(conversation);
    tile.timeLabel = whatsAppConversationTimeLabel(conversation, readProvider(clinicClockProvider));
    tile.preview = whatsAppConversationPreview(conversation);
    // Capped in 64 bits before the cast, so a huge count cannot overflow the int: 3000000000
    // becomes 100000.
    tile.unreadCount = int(std::min<qint64>(whatsAppUnreadCount(conversation), 100000));
    const qint64 messages = whatsAppMessagesCount(conversation);
    if (messages > 0)
        tile.countText = QString::number(messages) + QStringLiteral(" msg");
    const WhatsAppConversationState state = whatsAppConversationState(conversation);
    tile.statusText = whatsAppConversationStateLabel(state);
    tile.statusTone = whatsAppStateTone(state);
    tile.chips = whatsAppContactChips(conversation);
    tile.avatar = ContactAvatarFace { tile.title, conversation.value(u"whatsapp_avatar_url").toString(),
        whatsAppPatientPhoto(conversation), 22, state == WhatsAppConversationState::open, false,
        whatsAppIsGroup(conversation) };
    return tile;
}

ConversationListAdapter whatsAppConversationListAdapter()
{
    return ConversationListAdapter {
        .id
        = [](const QJsonObject& conversation) { return jsonIdAsString(conversation.value(u"id")).value_or(QString()); },
        .tile = whatsAppConversationTile,
        .hasChips = whatsAppHasContactChips,
    };
}

ContactAvatarFace whatsAppHeaderAvatar(const QJsonObject& conversation)
{
    return ContactAvatarFace { whatsAppDisplayName(conversation), conversation.value(u"whatsapp_avatar_url").toString(),
        whatsAppPatientPhoto(conversation), 20,
        whatsAppConversationState(conversation) == WhatsAppConversationState::open, true,
        whatsAppIsGroup(conversation) };
}

MessageBubbleAdapter whatsAppMessageBubbleAdapter(std::function<QJsonObject()> openConversation)
{
    // Copies of the closure share this one cache through the pointer, and the closure's const call
    // operator can still write to it.
    auto last = std::make_shared<WhatsAppLastMoment>();
    return [openConversation = std::move(openConversation), last](const JsonList& messages, qsizetype index) {
        const ClinicClock& clock = readProvider(clinicClockProvider);
        const QJsonObject conversation = openConversation();
        const QJsonObject& message = messages.at(index);
        const std::optional<QJsonObject> previous
            = index > 0 ? std::optional<QJsonObject>(messages.at(index - 1)) : std::nullopt;
        // The previous message is read before the current one. Drawing 4 and then 5, the cache
        // holds message 4 when 5 asks for its previous day, and is left holding 5 for message 6.
        const std::optional<QDate> previousDay
            = previous ? whatsAppMomentOf(*previous, clock, *last).day : std::nullopt;
        const WhatsAppMessageMoment moment = whatsAppMomentOf(message, clock, *last);
        MessageBubbleContent bubble;
        bubble.id = jsonIdAsString(message.value(u"id")).value_or(QString());
        bubble.outgoing = whatsAppOutgoing(message);
        // The first message with a known day gets a divider too, as its previous day is unset; a
        // message with no day gets none.
        if (moment.day && moment.day != previousDay)
            bubble.dayLabel = WhatsAppDayDivider::labelFor(*moment.day, clock.today());
        if (!bubble.outgoing && whatsAppIsGroup(conversation))
            bubble.senderName = message.value(u"sender_name").toString().trimmed();
        // The avatar marks where the contact starts answering: for out, in, in only the second
        // message has one. An incoming message at index 0 has none either.
        if (!bubble.outgoing && previous && whatsAppOutgoing(*previous)) {
            bubble.avatar = bubble.senderName.isEmpty() ? ContactAvatarFace { whatsAppDisplayName(conversation),
                conversation.value(u"whatsapp_avatar_url").toString(), whatsAppPatientPhoto(conversation), 14 }
                                                        : ContactAvatarFace { bubble.senderName, {}, {}, 14 };
        }
        // Strict comparison: a missing, null or non-boolean value counts as not revoked.
        bubble.revoked = message.value(u"revoked") == QJsonValue(true);
        // Only a sent message that still stands can be deleted for everyone.
        bubble.hasActions = bubble.outgoing && !bubble.revoked;
        bubble.media = whatsAppMessageMedia(message);
        bubble.text = whatsAppMarkdownSpans(message.value(u"body").toString());
        bubble.timeText = moment.time;
        // The mark goes with a time text, so a message with no time to show has no mark either.
        if (bubble.outgoing && !bubble.revoked && !bubble.timeText.isEmpty()) {
            const WhatsAppDeliveryLook look = whatsAppDeliveryLook(message.value(u"delivery_status").toString());
            bubble.delivery = MessageDeliveryMark { appIconName(look.icon), look.color, look.tooltip };
        }
        return bubble;
    };
}

} // namespace oravela
