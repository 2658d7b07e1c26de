#include "features/team_chat/models/mention_markup.h"

namespace oravela {

const QRegularExpression& mentionPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(@\[([^\]]+)\]\((\d+)\))"));
    return pattern;
}

QList<MentionSegment> parseMentions(const QString& body)
{
    QList<MentionSegment> segments;
    QString plain;
    qsizetype cursor = 0;
    const auto flushPlain = [&segments, &plain] {
        if (!plain.isEmpty())
            segments.append({ .text = plain, .name = std::nullopt, .userId = std::nullopt });
        plain.clear();
    };
    QRegularExpressionMatchIterator matches = mentionPattern().globalMatch(body);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        plain += body.mid(cursor, match.capturedStart() - cursor);
        cursor = match.capturedEnd();
        bool fits = false;
        const qint64 id = match.captured(2).toLongLong(&fits);
        if (!fits) {
            plain += match.captured(0);
            continue;
        }
        flushPlain();
        segments.append({ .text = std::nullopt, .name = match.captured(1), .userId = id });
    }
    plain += body.mid(cursor);
    flushPlain();
    return segments;
}

QString mentionsAsText(const QString& body)
{
    QString text;
    for (const MentionSegment& segment : parseMentions(body))
        text += segment.isMention() ? QStringLiteral("@") + *segment.name : segment.text.value_or(QString());
    return text;
}

QString mentionMarkup(const QString& name, qint64 userId)
{
    return QStringLiteral("@[") + name + QStringLiteral("](") + QString::number(userId) + u')';
}

} // namespace oravela
