#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace oravela {

// One piece of a message body: plain text (`text`) or a mention (`name` and `userId`).
struct MentionSegment
{
    std::optional<QString> text;
    std::optional<QString> name;
    std::optional<qint64> userId;

    bool isMention() const { return userId.has_value(); }
    bool operator==(const MentionSegment&) const = default;
};

// "@[name](id)": a name without "]" and an id of ASCII digits. Compiled once.
const QRegularExpression& mentionPattern();

// The body's plain runs and mentions, in order. Markup whose id does not fit 64 bits stays plain text.
QList<MentionSegment> parseMentions(const QString& body);

// The body as read aloud: each mention as "@" and its name.
QString mentionsAsText(const QString& body);

// The markup of one mention.
QString mentionMarkup(const QString& name, qint64 userId);

} // namespace oravela
