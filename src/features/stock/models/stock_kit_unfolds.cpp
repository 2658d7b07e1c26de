/*
 * Remembers which kits are unfolded and fetches a kit's components at its first unfold. toggle
 * drives everything: a fetched kit moves from loading to either the cached components or the
 * failed set, and m_changed is called after each step so that the page can redraw.
 */
#include "features/stock/models/stock_kit_unfolds.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"

namespace oravela {

StockKitUnfolds::StockKitUnfolds(QObject* owner, std::function<void()> changed)
    : m_owner(owner)
    , m_changed(std::move(changed))
{
}

std::optional<JsonList> StockKitUnfolds::components(const QString& kitId) const
{
    const auto found = m_components.constFind(kitId);
    return found == m_components.cend() ? std::nullopt : std::optional(*found);
}

void StockKitUnfolds::toggle(const QString& kitId)
{
    if (kitId.isEmpty())
        return;
    // erase answers how many entries it removed, so a kit that was unfolded folds here. A running
    // fetch and cached components are left alone.
    if (m_expanded.erase(kitId)) {
        m_changed();
        return;
    }
    m_expanded.insert(kitId);
    // An unfold while the fetch runs waits for that same fetch.
    if (!m_components.contains(kitId) && !m_loading.contains(kitId))
        fetch(kitId);
    m_changed();
}

void StockKitUnfolds::fetch(const QString& kitId)
{
    // Marked before the request starts, with the earlier failure cleared, so a retry shows as
    // loading.
    m_loading.insert(kitId);
    m_failed.erase(kitId);
    whileAlive(
        m_owner, readProvider(stockApiProvider).getStockKitComponents(kitId),
        [this, kitId](JsonList components) {
            m_components.insert(kitId, std::move(components));
            m_loading.erase(kitId);
            m_changed();
        },
        [this, kitId](const std::exception_ptr&) {
            // Not cached: a failure is no empty composition.
            m_failed.insert(kitId);
            m_loading.erase(kitId);
            m_changed();
        });
}

} // namespace oravela
