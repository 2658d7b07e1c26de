/*
 * Holds one flag in memory, expanded at first, and notifies listeners only when a call really
 * changes it; repeating the same value is silent.
 */
#include "core/navigation/sidebar_collapsed_notifier.h"

namespace oravela {

const Provider<SidebarCollapsedNotifier> sidebarCollapsedProvider { "sidebarCollapsedProvider",
    [](ProviderScope&) { return std::make_unique<SidebarCollapsedNotifier>(); } };

void SidebarCollapsedNotifier::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    notifyChanged();
}

} // namespace oravela

#include "moc_sidebar_collapsed_notifier.cpp"
