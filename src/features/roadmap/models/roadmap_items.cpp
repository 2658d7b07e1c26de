/*
 * Stateless helpers over the roadmap's JSON items: they filter by status, choose a badge's tone,
 * word the vote count and put an answered item back into its list. The filter and the replacement
 * return a list and leave the caller's as it was.
 */
#include "features/roadmap/models/roadmap_items.h"

#include "core/utils/plural_text.h"

namespace oravela {

JsonList filterRoadmapItems(const JsonList& items, const std::optional<QString>& status)
{
    if (!status)
        return items;
    JsonList matches;
    for (const QJsonObject& item : items) {
        if (readText(item, u"status") == *status)
            matches.append(item);
    }
    return matches;
}

BadgeTone roadmapStatusTone(const QString& status)
{
    if (status == u"launched")
        return BadgeTone::success;
    if (status == u"in_development")
        return BadgeTone::gold;
    if (status == u"research")
        return BadgeTone::info;
    return BadgeTone::neutral;
}

QString roadmapVotesText(const QJsonObject& item)
{
    const qint64 votes = readInt(item, u"client_votes_count", 0);
    return votes < 1 ? QStringLiteral("Sem votos")
                     : countedText(votes, QStringLiteral("voto"), QStringLiteral("votos"));
}

JsonList replaceRoadmapItem(JsonList items, const QJsonObject& answered)
{
    // An answer without an id must match nothing: two empty optionals compare equal, so without
    // the check in the loop it would overwrite the first item lacking an id.
    const std::optional<QString> id = jsonIdAsString(answered.value(u"id"));
    for (QJsonObject& item : items) {
        if (id && jsonIdAsString(item.value(u"id")) == id) {
            item = answered;
            break;
        }
    }
    return items;
}

} // namespace oravela
