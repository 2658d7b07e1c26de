/*
 * Keeps days, snapshots and filters in three hashes, where storing under a key that is already
 * there replaces the earlier entry.
 */
#include "features/agenda/services/agenda_memory.h"

#include "core/state/provider_scope.h"

#include <memory>

namespace oravela {

const Provider<AgendaMemory> agendaMemoryProvider { "agendaMemoryProvider",
    [](ProviderScope&) { return std::make_unique<AgendaMemory>(); } };

// The pointer leads into the hash: use or copy the day before the next storeDay or trimDays, which
// may move or drop it.
const AgendaDay* AgendaMemory::day(const QString& key) const
{
    const auto it = m_days.constFind(key);
    return it == m_days.constEnd() ? nullptr : &*it;
}

void AgendaMemory::storeDay(const QString& key, AgendaDay day) { m_days.insert(key, std::move(day)); }

// Drops all days at once, not the oldest: 30 entries stay, 31 leave none.
void AgendaMemory::trimDays()
{
    if (m_days.size() > dayCacheLimit)
        m_days.clear();
}

const AgendaSnapshot* AgendaMemory::snapshot(const QString& scopeKey) const
{
    const auto it = m_snapshots.constFind(scopeKey);
    return it == m_snapshots.constEnd() ? nullptr : &*it;
}

void AgendaMemory::storeSnapshot(const QString& scopeKey, AgendaSnapshot snapshot)
{
    m_snapshots.insert(scopeKey, std::move(snapshot));
}

// No value means nothing was stored for this scope; a stored pair of two empty optionals means the
// filters were left cleared.
std::optional<AgendaMemory::Filters> AgendaMemory::lastFilters(const QString& scopeKey) const
{
    const auto it = m_filters.constFind(scopeKey);
    return it == m_filters.constEnd() ? std::nullopt : std::optional(*it);
}

void AgendaMemory::storeFilters(const QString& scopeKey, Filters filters) { m_filters.insert(scopeKey, filters); }

} // namespace oravela
