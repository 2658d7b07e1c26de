/*
 * Narrows the merged history to the user's choices and orders it newest first. The entries are
 * first cut to one sub-tab by their origin, then filteredSubTabHistory tests type, author, tag,
 * period, search words and procedure category, and sorts what passes. The sub-tab counts come from
 * the whole list, before any other filter. The option functions go through the same kind of list
 * to offer the types, tags and authors that occur in it. HistoryFilter carries the choices between
 * these steps.
 */
#include "features/clinical_history/models/history_filter.h"

#include "core/rich_text/rich_preview_text.h"
#include "core/time/clinic_clock.h"
#include "core/utils/json_id_index.h"
#include "core/utils/search_fold.h"
#include "features/clinical_history/models/procedure_catalog.h"
#include "features/clinical_history/models/procedure_rows.h"
#include "features/clinical_history/models/record_instant.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

// Gives the id as trimmed text, so numeric and text ids compare alike with the chosen ones. A
// missing person or a blank id gives nothing.
std::optional<QString> historyPickId(const QJsonObject& entry, QStringView key)
{
    const QJsonValue person = entry.value(key);
    if (!person.isObject())
        return std::nullopt;
    const QString id = jsonIdAsString(person.toObject().value(u"id")).value_or(QString()).trimmed();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

// The person is read only when some are chosen.
bool historyPickAllows(const QStringList& selected, const QJsonObject& entry, QStringView key)
{
    if (selected.isEmpty())
        return true;
    // Once something is chosen, an entry without a usable id is left out.
    const std::optional<QString> id = historyPickId(entry, key);
    return id && selected.contains(*id);
}

// Joins title, body and author name into one folded text. The body loses its markup first, so a
// search does not hit tag names, and runs of white space become one space.
QString historySearchText(const QJsonObject& entry)
{
    QStringList parts { readText(entry, u"title"), htmlToPlainText(readText(entry, u"body")) };
    const QJsonValue author = entry.value(u"author");
    if (author.isObject() && author.toObject().contains(u"name"))
        parts.append(author.toObject().value(u"name").toString());
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return foldSearchText(parts.join(u' ').replace(spaces, QStringLiteral(" ")));
}

bool historyPeriodAllows(const HistoryFilter& filter, const std::optional<QDate>& day)
{
    if (!filter.start && !filter.end)
        return true;
    // An undated entry cannot be shown to lie in the period, so either bound alone is enough to
    // leave it out.
    if (!day)
        return false;
    if (filter.start && *day < *filter.start)
        return false;
    // Both bounds are inclusive: the same day as start and end lets that whole day through.
    return !filter.end || *day <= *filter.end;
}

// Lists the people or tags found under one key, once per id, in order of first appearance. When an
// id occurs with several names, the last one read is the one shown.
QList<AppSelectOption> historyPersonOptions(const QList<HistoryEntry>& entries, QStringView key, bool needsName)
{
    JsonIdIndex ids(true);
    // Each id's latest name, made text once per person rather than once per entry.
    QList<QJsonValue> names;
    for (const HistoryEntry& entry : entries) {
        // The person is read once: the pickers are refilled from every entry at each redraw.
        const QJsonValue person = entry.record.value(key);
        if (!person.isObject())
            continue;
        const QJsonObject fields = person.toObject();
        const QJsonValue name = fields.value(u"name");
        // With needsName an empty or non-text name skips the entry; without it, only a missing
        // name field does.
        if (needsName ? name.toString().isEmpty() : name.isUndefined())
            continue;
        const std::optional<JsonIdIndex::Found> id = ids.add(fields.value(u"id"));
        if (!id)
            continue;
        // names runs parallel to the index in ids, so it grows only when an id is new. Appending
        // for a known id would shift every later name onto the wrong person.
        if (id->added)
            names.append(name);
        else
            names[id->index] = name;
    }
    QList<AppSelectOption> options;
    options.reserve(ids.size());
    for (qsizetype index = 0; index < ids.size(); ++index)
        options.append({ ids.text(index), names.at(index).toString() });
    return options;
}

} // namespace

bool HistoryFilter::isActive() const
{
    // The sub-tab is left out on purpose of the test: being on another tab does not make the
    // filter active.
    return !search.isEmpty() || !recordTypes.isEmpty() || !authorIds.isEmpty() || !tagIds.isEmpty() || start || end
        || !procedureCategory.isEmpty() || !procedureSubcategory.isEmpty();
}

void HistoryFilter::clear()
{
    // Saved before the reset, which puts every field back to its default, the sub-tab included.
    const QString keep = subTab;
    *this = HistoryFilter();
    subTab = keep;
}

void HistoryFilter::chooseSubTab(const QString& key)
{
    // Types and procedure categories belong to the tab being left and could empty the new one.
    // Search, authors, tags and period carry over.
    subTab = key;
    recordTypes.clear();
    procedureCategory.clear();
    procedureSubcategory.clear();
}

QList<HistoryEntry> historyOfSubTab(const QList<HistoryEntry>& entries, const QString& subTab)
{
    if (subTab == u"tudo")
        return entries;
    QList<HistoryEntry> found;
    for (const HistoryEntry& entry : entries) {
        if (historyEntryOrigin(entry) == subTab)
            found.append(entry);
    }
    return found;
}

QHash<QString, int> historySubTabCounts(const QList<HistoryEntry>& entries)
{
    QHash<QString, int> counts;
    for (const HistoryEntry& entry : entries)
        ++counts[historyEntryOrigin(entry)];
    // Origins without entries have no key here, but "tudo" is present even for an empty list.
    counts.insert(QStringLiteral("tudo"), int(entries.size()));
    return counts;
}

// The merged entries carry their origins, read on the merge's threads: one pass here, on this thread.
HistorySubTab historySubTab(QList<HistoryEntry> entries, const QString& subTab)
{
    HistorySubTab found;
    const bool everything = subTab == u"tudo";
    // The few origins are counted apart and hashed once.
    QList<std::pair<QString, int>> counts;
    // Positions are gathered first and the entries taken later, because the counts need the whole
    // list intact.
    QList<qsizetype> chosen;
    for (qsizetype at = 0; at < entries.size(); ++at) {
        const QString origin = historyEntryOrigin(entries.at(at));
        auto counted = std::ranges::find(counts, origin, &std::pair<QString, int>::first);
        if (counted == counts.end())
            counts.append({ origin, 1 });
        else
            ++counted->second;
        if (!everything && origin == subTab)
            chosen.append(at);
    }
    for (const auto& [origin, count] : counts)
        found.counts.insert(origin, count);
    // The total has to be read before the list is moved away below.
    found.counts.insert(QStringLiteral("tudo"), int(entries.size()));
    if (everything) {
        found.entries = std::move(entries);
        return found;
    }
    found.entries.reserve(chosen.size());
    // Moved where this list is the only holder: a copy counted each text and record up, and down again.
    const bool alone = entries.isDetached();
    // The positions rise, so the sub-tab keeps the order of the full list.
    for (const qsizetype at : chosen)
        found.entries.append(alone ? std::move(entries[at]) : entries.at(at));
    return found;
}

namespace {

QStringList historySearchWords(const QString& query)
{
    // Blank pieces are skipped, so a query of spaces gives no words and matches everything.
    return foldSearchText(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

bool historyHasEveryWord(const QJsonObject& entry, const QStringList& words)
{
    if (words.isEmpty())
        return true;
    // The text is built only when there are words to look for, since turning each body's HTML into
    // plain text is costly.
    const QString text = historySearchText(entry);
    // Words may stand anywhere and in any order, also inside longer words: "dor ana" finds a text
    // with "semana" and "dor".
    return std::ranges::all_of(words, [&text](const QString& word) { return text.contains(word); });
}

} // namespace

bool medicalRecordMatchesSearch(const QJsonObject& entry, const QString& query)
{
    return historyHasEveryWord(entry, historySearchWords(query));
}

QList<HistoryEntry> filteredHistory(const QList<HistoryEntry>& entries, const HistoryFilter& filter,
    const ClinicClock& clock, const ProcedureCatalog* catalog)
{
    return filteredSubTabHistory(historyOfSubTab(entries, filter.subTab), filter, clock, catalog);
}

// The list must already be cut to the filter's sub-tab, as filteredHistory does; here the sub-tab
// is read only to decide on the category test.
QList<HistoryEntry> filteredSubTabHistory(const QList<HistoryEntry>& subTabEntries, const HistoryFilter& filter,
    const ClinicClock& clock, const ProcedureCatalog* catalog)
{
    // The words are split once for the whole list, not once per entry.
    const QStringList words = historySearchWords(filter.search.trimmed().toLower());
    // Elsewhere, or without a catalog, procedure choices left in the filter have no effect.
    const bool byCategory = catalog && filter.subTab == u"triagem";
    // Sorting moves small pairs of instant and pointer instead of whole entries. The pointers go
    // into the caller's list, which is not changed while they are in use.
    std::vector<std::pair<qint64, const HistoryEntry*>> visible;
    visible.reserve(size_t(subTabEntries.size()));
    const bool byPeriod = filter.start || filter.end;
    RecordDayReader days(clock);
    // The instant orders the entries as their clinic times would; the clinic's day is read only for a period.
    for (const HistoryEntry& entry : subTabEntries) {
        const QJsonObject& record = entry.record;
        const std::optional<qint64> instant = historyEntryInstant(entry);
        // The first failing test drops the entry, so the search, which may have to convert HTML,
        // runs after the cheaper picks and the period.
        if ((!filter.recordTypes.isEmpty() && !filter.recordTypes.contains(readText(record, u"record_type")))
            || !historyPickAllows(filter.authorIds, record, u"author")
            || !historyPickAllows(filter.tagIds, record, u"tag")
            || (byPeriod && !historyPeriodAllows(filter, instant ? std::optional(days.dayOf(*instant)) : std::nullopt))
            || !historyHasEveryWord(record, words)
            || (byCategory
                && !catalog->admits(procedureName(record), filter.procedureCategory, filter.procedureSubcategory)))
            continue;
        // Undated entries sort as the epoch, after every dated one.
        visible.emplace_back(instant.value_or(0), &entry);
    }
    // Newest first, and stable: instants 10, 30 and 30 come out as 30, 30, 10, with the two equal
    // ones in their earlier order, so the list does not jump between redraws.
    std::ranges::stable_sort(visible, [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<HistoryEntry> sorted;
    sorted.reserve(qsizetype(visible.size()));
    for (const auto& item : visible)
        sorted.append(*item.second);
    return sorted;
}

QList<AppSelectOption> recordTypeOptions(const QList<HistoryEntry>& entries)
{
    QList<AppSelectOption> options;
    QStringList seen;
    for (const HistoryEntry& entry : entries) {
        const QString type = readText(entry.record, u"record_type");
        // Types are offered once each, in the order they first appear, and entries without one add
        // no empty choice.
        if (type.isEmpty() || seen.contains(type))
            continue;
        seen.append(type);
        options.append({ type, recordTypeLabel(type) });
    }
    return options;
}

QList<AppSelectOption> recordTagOptions(const QList<HistoryEntry>& entries)
{
    // A tag without a name would be a blank choice, so it is not offered.
    return historyPersonOptions(entries, u"tag", true);
}

QList<AppSelectOption> recordAuthorOptions(const QList<HistoryEntry>& entries)
{
    return historyPersonOptions(entries, u"author", false);
}

} // namespace oravela
