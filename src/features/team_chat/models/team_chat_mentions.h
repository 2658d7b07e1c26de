#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// A member picked in the composer: "@" and the name as written there, to become markup when sent.
struct PendingMention
{
    QString label;
    QString name;
    qint64 userId = 0;

    bool operator==(const PendingMention&) const = default;
};

// The query of the mention being typed: the text after an "@" that starts the text or follows a space, up
// to the end of `beforeCursor`, with no space or "@" in it; none when no mention is being typed.
std::optional<QString> mentionQuery(const QString& beforeCursor);

// The members whose name holds the query (accents and case aside), in their order, at most `limit`;
// members without a numeric id cannot be cited and are left out.
JsonList mentionCandidates(const JsonList& members, const QString& query, int limit = 6);

struct MentionInsertion
{
    QString text;
    int cursor = 0;
    PendingMention mention;
};

// Replaces "@" + `query` ending at `cursor` with "@" + name and a space; none when no "@" stands there.
std::optional<MentionInsertion> insertMention(
    const QString& text, int cursor, const QString& query, const QString& name, qint64 userId);

// The text with each picked mention still present turned into markup, longest labels first so a name that
// starts another one does not take its place; mentions whose label is gone are dropped.
QString resolveMentions(const QString& text, QList<PendingMention> pending);

} // namespace oravela
