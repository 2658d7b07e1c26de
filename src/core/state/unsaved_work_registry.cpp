/*
 * Keeps a list of callbacks registered by owners of unsaved work and runs them to ask about, keep
 * or drop that work. Owners are held by QPointer, so the entry of a destroyed owner is skipped
 * from then on and erased at the next discardAll.
 */
#include "core/state/unsaved_work_registry.h"

#include <algorithm>

namespace oravela {

const Provider<UnsavedWorkRegistry> unsavedWorkProvider { "unsavedWorkProvider",
    [](ProviderScope&) { return std::make_unique<UnsavedWorkRegistry>(); } };

void UnsavedWorkRegistry::add(
    QObject* owner, std::function<bool()> hasUnsavedWork, std::function<void()> discard, std::function<bool()> keep)
{
    m_entries.push_back({ owner, std::move(hasUnsavedWork), std::move(discard), std::move(keep) });
}

bool UnsavedWorkRegistry::anyUnsaved() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
        [](const Entry& entry) { return entry.owner && entry.hasUnsavedWork && entry.hasUnsavedWork(); });
}

void UnsavedWorkRegistry::discardAll()
{
    // A copy: discarding may close an owner, which changes nothing here but may add entries.
    const std::vector<Entry> entries = m_entries;
    for (const Entry& entry : entries) {
        // The copied QPointer also turns null when an earlier discard in this loop destroyed the
        // owner.
        if (entry.owner && entry.discard)
            entry.discard();
    }
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.owner; });
}

UnsavedWorkRegistry::Kept UnsavedWorkRegistry::keepAndDiscardAll()
{
    Kept outcome;
    const std::vector<Entry> entries = m_entries;
    for (const Entry& entry : entries) {
        if (!entry.owner || !entry.hasUnsavedWork || !entry.hasUnsavedWork())
            continue;
        // An entry without a keep callback counts as lost: one kept, one refused and one without
        // keep give kept 1, lost 2.
        if (entry.keep && entry.keep())
            ++outcome.kept;
        else
            ++outcome.lost;
    }
    // Comes last, because keep must still find the work that discard drops.
    discardAll();
    return outcome;
}

} // namespace oravela

#include "moc_unsaved_work_registry.cpp"
