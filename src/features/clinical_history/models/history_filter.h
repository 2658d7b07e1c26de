#pragma once

#include "core/utils/app_select_option.h"
#include "features/clinical_history/models/history_entries.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;
class ProcedureCatalog;

// What the history tab is narrowed to. The sub-tab is an origin key or "tudo".
struct HistoryFilter
{
    QString subTab = QStringLiteral("medico");
    QStringList recordTypes;
    QStringList authorIds;
    QStringList tagIds;
    QString periodPreset = QStringLiteral("all");
    std::optional<QDate> start;
    std::optional<QDate> end;
    QString search;
    // On "triagem": the procedure category and subcategory chosen, by name.
    QString procedureCategory;
    QString procedureSubcategory;

    bool operator==(const HistoryFilter&) const = default;
    // Any filter or search text set (the sub-tab does not count).
    bool isActive() const;
    // Back to no filters; the sub-tab stays.
    void clear();
    // Choosing a sub-tab also drops the record types and procedure categories, which belong to one
    // sub-tab's entries.
    void chooseSubTab(const QString& key);
};

// The entries of one sub-tab ("tudo": all of them).
QList<HistoryEntry> historyOfSubTab(const QList<HistoryEntry>& entries, const QString& subTab);
// How many entries each origin holds, and "tudo" all.
QHash<QString, int> historySubTabCounts(const QList<HistoryEntry>& entries);

// One sub-tab's entries with every sub-tab's count, read in one pass over the entries.
struct HistorySubTab
{
    QList<HistoryEntry> entries;
    QHash<QString, int> counts;
};
// The sub-tab's entries are moved out of a list given whole (a redraw's merge), copied from one shared.
HistorySubTab historySubTab(QList<HistoryEntry> entries, const QString& subTab);

// Every word of the query, accents and case aside, is somewhere in the title, body or author's name.
bool medicalRecordMatchesSearch(const QJsonObject& entry, const QString& query);

// The sub-tab's entries that pass every filter, newest first; undated entries last. Days are the clinic's.
// The procedure categories count on "triagem" only, once the catalogue is known.
QList<HistoryEntry> filteredHistory(const QList<HistoryEntry>& entries, const HistoryFilter& filter,
    const ClinicClock& clock, const ProcedureCatalog* catalog = nullptr);
// The same, from entries already of the filter's sub-tab.
QList<HistoryEntry> filteredSubTabHistory(const QList<HistoryEntry>& subTabEntries, const HistoryFilter& filter,
    const ClinicClock& clock, const ProcedureCatalog* catalog = nullptr);

// Choices of the three pickers, from the entries shown in the sub-tab, in order of first appearance.
QList<AppSelectOption> recordTypeOptions(const QList<HistoryEntry>& entries);
QList<AppSelectOption> recordTagOptions(const QList<HistoryEntry>& entries);
QList<AppSelectOption> recordAuthorOptions(const QList<HistoryEntry>& entries);

} // namespace oravela
