/*
 * Orders team notes and derives their colours, authors and texts from the note maps. The pinned
 * state drives both the sort and the count, so on a list from sortedTeamNotes the count is also
 * the index where the unpinned notes begin. The author list is built from the notes themselves, so
 * it holds just the people whose notes are in the list passed in.
 */
#include "features/medical_records/models/team_note_rules.h"

#include "core/rich_text/rich_preview_text.h"
#include "core/rich_text/rich_text_content.h"
#include "core/time/service_instant.h"

#include <QStringList>

#include <algorithm>

namespace oravela {

// A vector of pairs keeps the colours in the order written here, which a map sorted by name would
// not. The names are the keys that notes store, so renaming one leaves its notes without a colour.
const std::vector<std::pair<QString, QColor>>& teamNotePalette()
{
    static const std::vector<std::pair<QString, QColor>> palette {
        { QStringLiteral("amarelo"), QColor(0xF6, 0xC4, 0x45) },
        { QStringLiteral("verde"), QColor(0x57, 0xA7, 0x73) },
        { QStringLiteral("azul"), QColor(0x4A, 0x8F, 0xBF) },
        { QStringLiteral("vermelho"), QColor(0xD1, 0x65, 0x5B) },
        { QStringLiteral("roxo"), QColor(0x8C, 0x6B, 0xB1) },
    };
    return palette;
}

std::optional<QColor> teamNoteColor(const QJsonValue& key)
{
    for (const auto& [name, color] : teamNotePalette()) {
        // The name must match exactly, case included; a missing, non-text or unknown key gives no
        // colour.
        if (key.isString() && key.toString() == name)
            return color;
    }
    return std::nullopt;
}

bool isTeamNotePinned(const QJsonObject& note) { return note.value(u"is_pinned").toBool(false); }

bool isTeamNoteArchived(const QJsonObject& note)
{
    const QJsonValue archived = note.value(u"archived_at");
    // Any value other than null counts as archived, even an empty text; the date itself is not
    // parsed.
    return !archived.isNull() && !archived.isUndefined();
}

JsonList sortedTeamNotes(const JsonList& notes)
{
    // The two groups are sorted apart and joined afterwards, so an old pinned note still comes
    // before a new unpinned one.
    JsonList pinned;
    JsonList others;
    for (const QJsonObject& note : notes)
        (isTeamNotePinned(note) ? pinned : others).append(note);
    // Notes without a readable date count as equal to any other, so a stable sort leaves them in place.
    const auto newestFirst = [](const QJsonObject& a, const QJsonObject& b) {
        // Instants are compared rather than their texts, so times written with different offsets
        // still order correctly.
        const std::optional<QDateTime> first = parseServiceInstant(a.value(u"created_at"));
        const std::optional<QDateTime> second = parseServiceInstant(b.value(u"created_at"));
        return first && second && *first > *second;
    };
    std::stable_sort(pinned.begin(), pinned.end(), newestFirst);
    std::stable_sort(others.begin(), others.end(), newestFirst);
    pinned.append(others);
    return pinned;
}

int pinnedTeamNoteCount(const JsonList& sorted)
{
    return static_cast<int>(std::count_if(sorted.begin(), sorted.end(), isTeamNotePinned));
}

std::vector<std::pair<QString, QString>> teamNoteAuthors(const JsonList& notes)
{
    std::vector<std::pair<QString, QString>> authors;
    for (const QJsonObject& note : notes) {
        const std::optional<QString> id = jsonIdAsString(note.value(u"author_id"));
        const QString name = readText(note, u"author_name");
        // An author needs both an id and a name to be listed, so a note lacking either adds
        // nobody.
        if (!id || name.isEmpty())
            continue;
        // The search keeps authors in order of first appearance, while the name comes from the
        // last note that has one. Notes by 7 "Ana", 3 "Bia" and 7 "Ana Lima" give 7 "Ana Lima",
        // then 3 "Bia".
        const auto known = std::find_if(authors.begin(), authors.end(), [&](const auto& a) { return a.first == *id; });
        if (known == authors.end())
            authors.emplace_back(*id, name);
        else
            known->second = name;
    }
    return authors;
}

QString teamNoteMetaLine(const QJsonObject& note)
{
    QStringList parts;
    const QString author = readText(note, u"author_name");
    if (!author.isEmpty())
        parts.append(author);
    // Missing parts are left out with their separator, so a note with just an author and an
    // archive date reads "Ana · arquivada".
    if (const std::optional<QDateTime> written = serviceClinicTime(note.value(u"created_at")))
        parts.append(written->toString(u"dd/MM/yyyy HH:mm"));
    const QString tag = readText(readMap(note, u"tag"), u"name");
    if (!tag.isEmpty())
        parts.append(tag);
    if (isTeamNoteArchived(note))
        parts.append(QStringLiteral("arquivada"));
    return parts.join(QStringLiteral(" · "));
}

QString teamNotePlainText(const QJsonObject& note)
{
    const QString body = readText(note, u"body");
    // Conversion runs only on bodies that look like HTML; a plain body is returned as it is, line
    // breaks included.
    return RichTextContent::looksLikeHtml(body) ? htmlToPlainText(body) : body;
}

} // namespace oravela
