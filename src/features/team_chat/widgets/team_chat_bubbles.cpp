/*
 * Turns a team message into a JSON record, and that record into the content a bubble draws. The
 * two halves are joined only by key names, so a key renamed on one side alone reads as empty or
 * false without an error. The time is formatted when the record is made, while mentions are parsed
 * when the bubble content is built.
 */
#include "features/team_chat/widgets/team_chat_bubbles.h"

#include "core/time/clinic_time.h"
#include "features/team_chat/models/mention_markup.h"

namespace oravela {

QJsonObject teamChatBubbleRecord(const TeamChatMessage& message, bool mine, const QString& avatarUrl, bool highlighted)
{
    QJsonObject record { { "id", message.id }, { "mine", mine }, { "user_name", message.userName },
        { "avatar_url", avatarUrl }, { "body", message.body }, { "time", teamChatTimeText(message.createdAt) },
        { "highlighted", highlighted } };
    // Only photos and voice messages are shown; other files take no room.
    if (message.attachment && (message.attachment->isImage() || message.attachment->isAudio())) {
        // The key is left out when there is nothing to show, and the adapter takes its absence to
        // mean a bubble without media.
        record.insert(QStringLiteral("attachment"),
            QJsonObject { { "kind", message.attachment->kind }, { "url", message.attachment->url },
                { "download_url", message.attachment->downloadUrl },
                { "original_name", message.attachment->originalName } });
    }
    return record;
}

QList<MarkupSpan> teamChatBodySpans(const QString& body)
{
    QList<MarkupSpan> spans;
    // Spans keep the order of the segments, so joined together they read as the whole body. A
    // mention without a name is shown as a bare "@".
    for (const MentionSegment& segment : parseMentions(body)) {
        if (segment.isMention())
            spans.append({ QStringLiteral("@") + segment.name.value_or(QString()), MarkupSpan::Style::mention });
        else
            spans.append({ segment.text.value_or(QString()), MarkupSpan::Style::plain });
    }
    return spans;
}

QString teamChatTimeText(const std::optional<QDateTime>& instant)
{
    if (!instant)
        return {};
    // Five past two in the afternoon of 3 March reads "03/03 14:05". The year is not shown.
    return clinicTimeOfInstant(*instant).toString(QStringLiteral("dd/MM HH:mm"));
}

MessageBubbleAdapter teamChatBubbleAdapter()
{
    // The function captures nothing, so all it knows of a message must be in the record. The index
    // must lie inside the list.
    return [](const JsonList& messages, qsizetype index) {
        const QJsonObject& record = messages.at(index);
        MessageBubbleContent content;
        content.id = record.value(u"id").toString();
        content.outgoing = record.value(u"mine").toBool();
        // The user's own messages carry neither avatar nor sender name. For the others one label
        // serves as both the avatar's label and the name above the text.
        if (!content.outgoing) {
            ContactAvatarFace face;
            face.label = record.value(u"user_name").toString();
            face.photoUrl = record.value(u"avatar_url").toString();
            face.radius = 14;
            content.avatar = face;
            content.senderName = face.label;
        }
        // A missing key yields an empty object, so the media stays unset.
        const QJsonObject attachment = record.value(u"attachment").toObject();
        if (!attachment.isEmpty()) {
            // Whatever is not an image is treated as audio. This holds because the record is given
            // an attachment only for photos and voice messages; a third kind let in there would
            // need its own case here.
            const bool image = attachment.value(u"kind").toString() == u"image";
            // The address stands for the file: the thread asks nothing more to show it.
            content.media = MessageMediaContent { attachment.value(u"url").toString(),
                image ? MessageMediaKind::image : MessageMediaKind::audio,
                attachment.value(u"original_name").toString(), image ? QStringLiteral("Foto indisponível") : QString(),
                image ? QStringLiteral("Ver foto") : QString(), image ? QString() : QStringLiteral("Baixar áudio") };
        }
        content.text = teamChatBodySpans(record.value(u"body").toString());
        content.timeText = record.value(u"time").toString();
        content.highlighted = record.value(u"highlighted").toBool();
        return content;
    };
}

} // namespace oravela
