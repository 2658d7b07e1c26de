#include "features/team_chat/widgets/team_chat_bubbles.h"

#include "core/time/clinic_time.h"
#include "features/team_chat/models/mention_markup.h"

namespace oravela {

QJsonObject teamChatBubbleRecord(const TeamChatMessage& message, bool mine, const QString& avatarUrl, bool highlighted)
{
    return QJsonObject { { "id", message.id }, { "mine", mine }, { "user_name", message.userName },
        { "avatar_url", avatarUrl }, { "body", message.body }, { "time", teamChatTimeText(message.createdAt) },
        { "highlighted", highlighted } };
}

QList<MarkupSpan> teamChatBodySpans(const QString& body)
{
    QList<MarkupSpan> spans;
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
    return clinicTimeOfInstant(*instant).toString(QStringLiteral("dd/MM HH:mm"));
}

MessageBubbleAdapter teamChatBubbleAdapter()
{
    return [](const JsonList& messages, qsizetype index) {
        const QJsonObject& record = messages.at(index);
        MessageBubbleContent content;
        content.id = record.value(u"id").toString();
        content.outgoing = record.value(u"mine").toBool();
        if (!content.outgoing) {
            ContactAvatarFace face;
            face.label = record.value(u"user_name").toString();
            face.photoUrl = record.value(u"avatar_url").toString();
            face.radius = 14;
            content.avatar = face;
            content.senderName = face.label;
        }
        content.text = teamChatBodySpans(record.value(u"body").toString());
        content.timeText = record.value(u"time").toString();
        content.highlighted = record.value(u"highlighted").toBool();
        return content;
    };
}

} // namespace oravela
