/*
 * Carries a mention from typing to sending. mentionQuery finds what is being typed before the
 * cursor, mentionCandidates lists the members that fit it, and insertMention writes the chosen
 * name into the text and returns a PendingMention. The caller keeps those, and resolveMentions
 * later swaps their labels for markup.
 */
#include "features/team_chat/models/team_chat_mentions.h"

#include "core/utils/search_fold.h"
#include "features/team_chat/models/mention_markup.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

const QRegularExpression& mentionTrigger()
{
    // \z, not $: "$" also matches before a final line break, which would keep a finished word open.
    static const QRegularExpression trigger(QStringLiteral("(?:^|\\s)@([^\\s@]*)\\z"));
    return trigger;
}

} // namespace

std::optional<QString> mentionQuery(const QString& beforeCursor)
{
    const QRegularExpressionMatch match = mentionTrigger().match(beforeCursor);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

JsonList mentionCandidates(const JsonList& members, const QString& query, int limit)
{
    // The query is folded once and each name in the loop. A query that folds to nothing is
    // contained in every name, so a bare "@" offers the first members up to the limit.
    const QString folded = foldSearchText(query);
    JsonList found;
    for (const QJsonObject& member : members) {
        if (found.size() >= limit)
            break;
        if (!jsonWholePart(member.value(u"id")))
            continue;
        if (foldSearchText(readText(member, u"name")).contains(folded))
            found.append(member);
    }
    return found;
}

std::optional<MentionInsertion> insertMention(
    const QString& text, int cursor, const QString& query, const QString& name, qint64 userId)
{
    // Steps back over the query and its "@". With "oi @an", cursor 6 and query "an" this gives 6 -
    // 2 - 1 = 3, the place of the "@". A cursor or query that no longer fits the text fails the
    // check below.
    const qsizetype at = qsizetype(cursor) - query.size() - 1;
    if (at < 0 || at >= text.size() || text.at(at) != u'@')
        return std::nullopt;
    const QString label = u'@' + name;
    const QString replacement = label + u' ';
    MentionInsertion result;
    result.text = text.left(at) + replacement + text.mid(cursor);
    result.cursor = int(at + replacement.size());
    result.mention = { label, name, userId };
    return result;
}

QString resolveMentions(const QString& text, QList<PendingMention> pending)
{
    // The sort is stable, so labels of equal length keep the order they have in the list.
    std::stable_sort(pending.begin(), pending.end(),
        [](const PendingMention& a, const PendingMention& b) { return a.label.size() > b.label.size(); });
    QString resolved = text;
    for (const PendingMention& mention : pending) {
        // Each entry replaces one occurrence, the first found, so a name picked twice needs two
        // entries.
        const qsizetype at = resolved.indexOf(mention.label);
        if (at >= 0)
            resolved.replace(at, mention.label.size(), mentionMarkup(mention.name, mention.userId));
    }
    return resolved;
}

} // namespace oravela
