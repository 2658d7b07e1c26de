#pragma once

#include "core/json/json_read.h"
#include "core/state/provider.h"
#include "domain/appointments/agenda_reference_data.h"
#include "domain/appointments/agenda_schedule.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace oravela {

// One day as last fetched, for showing a neighbour at once when the user steps to it.
struct AgendaDay
{
    JsonList appointments {};
    JsonList unfilteredAppointments {};
    JsonList timeBlocks {};
    std::chrono::milliseconds fetchedAt {};
};

// The page as it was left, shown at once when it opens again on the same day, view and filters.
struct AgendaSnapshot
{
    QString key {};
    AgendaReferenceData reference {};
    AgendaScheduleSettings schedule {};
    JsonList appointments {};
    JsonList unfilteredAppointments {};
    JsonList timeBlocks {};
};

// What every agenda page of the program shares: the day cache, the last snapshot and the last filters,
// each kept per signed-in user, clinic and unit (the scope key).
class AgendaMemory final
{
public:
    // More entries than this empty the day cache at the next neighbour prefetch.
    static constexpr int dayCacheLimit = 30;

    const AgendaDay* day(const QString& key) const;
    void storeDay(const QString& key, AgendaDay day);
    // Empties the cache when it went over its limit.
    void trimDays();
    int dayCount() const { return int(m_days.size()); }

    const AgendaSnapshot* snapshot(const QString& scopeKey) const;
    void storeSnapshot(const QString& scopeKey, AgendaSnapshot snapshot);

    using Filters = std::pair<std::optional<QString>, std::optional<QString>>;
    std::optional<Filters> lastFilters(const QString& scopeKey) const;
    void storeFilters(const QString& scopeKey, Filters filters);

private:
    QHash<QString, AgendaDay> m_days;
    QHash<QString, AgendaSnapshot> m_snapshots;
    QHash<QString, Filters> m_filters;
};

extern const Provider<AgendaMemory> agendaMemoryProvider;

} // namespace oravela
