/*
 * Both functions end by grouping the entries by section, so the order they return keeps sections
 * together.
 */
#include "features/home/models/menu_customizer_order.h"

#include "core/navigation/nav_catalogue.h"

namespace oravela {

QList<AppNavItem> menuCustomizerOpeningOrder(const QList<AppNavItem>& offered, const QStringList& savedOrder)
{
    return sortSidebarItemsByGroup(applySidebarPreferences(offered, savedOrder, {}));
}

QList<AppNavItem> moveMenuCustomizerEntry(QList<AppNavItem> ordered, int from, int to)
{
    if (from < 0 || from >= ordered.size())
        return ordered;
    const AppNavItem moved = ordered.takeAt(from);
    // Clamping lets callers pass -1 or one past the end: the entry goes first or last.
    ordered.insert(std::clamp(to, 0, int(ordered.size())), moved);
    return sortSidebarItemsByGroup(ordered);
}

} // namespace oravela
