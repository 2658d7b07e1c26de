/*
 * Filters, words and updates the list of a patient's diary entries. The functions that change the
 * list take it by value and return the new one, so the caller must store the result. Entries are
 * matched by id read as text, and an entry without an id is treated as new.
 */
#include "features/medical_records/models/patient_diary_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/search_fold.h"

#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

QString diaryEntryId(const QJsonObject& entry) { return jsonIdAsString(entry.value(u"id")).value_or(QString()); }

} // namespace

JsonList filterDiaryEntries(const JsonList& entries, const QString& query)
{
    // The query is trimmed and folded the same way as the bodies below, otherwise accents or case
    // would stop a match. A blank query folds to nothing and returns the whole list.
    const QString folded = foldSearchText(query.trimmed());
    if (folded.isEmpty())
        return entries;
    JsonList found;
    for (const QJsonObject& entry : entries) {
        if (foldSearchText(readText(entry, u"body")).contains(folded))
            found.append(entry);
    }
    return found;
}

JsonList pinnedDiaryEntries(const JsonList& entries)
{
    JsonList pinned;
    for (const QJsonObject& entry : entries) {
        // A missing or non-boolean value reads as false, so the entry is not pinned.
        if (entry.value(u"is_favorite").toBool())
            pinned.append(entry);
    }
    return pinned;
}

QString diaryMetaLine(const QJsonObject& entry)
{
    QStringList parts;
    if (const std::optional<QDateTime> written = serviceClinicTime(entry.value(u"created_at")))
        parts.append(written->toString(u"dd/MM/yy HH:mm"));
    const QString author = readText(readMap(entry, u"author"), u"name");
    if (!author.isEmpty())
        parts.append(author);
    return parts.join(QStringLiteral(" · "));
}

QString diaryEmptyText(const QString& query)
{
    if (query.isEmpty())
        return QStringLiteral("Nenhuma anotação ainda. Escreva a primeira abaixo.");
    return QStringLiteral("Nada encontrado para \"%1\".").arg(query);
}

JsonList replacedDiaryEntry(JsonList entries, const QJsonObject& entry)
{
    const QString id = diaryEntryId(entry);
    for (QJsonObject& held : entries) {
        // The empty id is ruled out first, because entries without an id all read as the empty
        // text and would otherwise overwrite one another.
        if (!id.isEmpty() && diaryEntryId(held) == id)
            held = entry;
    }
    return entries;
}

JsonList withDiaryEntry(JsonList entries, const QJsonObject& entry)
{
    const QString id = diaryEntryId(entry);
    const bool held = !id.isEmpty() && std::any_of(entries.cbegin(), entries.cend(), [&id](const QJsonObject& other) {
        return diaryEntryId(other) == id;
    });
    // Replacing in place keeps the entry's position in the list. Calling this twice with the same
    // id therefore leaves one entry, while an entry without an id is added at each call.
    if (held)
        return replacedDiaryEntry(std::move(entries), entry);
    entries.append(entry);
    return entries;
}

JsonList withoutDiaryEntry(JsonList entries, const QString& id)
{
    // Removing an id that is not in the list changes nothing.
    entries.removeIf([&id](const QJsonObject& entry) { return diaryEntryId(entry) == id; });
    return entries;
}

} // namespace oravela
