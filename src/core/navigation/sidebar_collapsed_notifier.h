#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

namespace oravela {

// Whether the wide sidebar is reduced to its icon rail. Held in memory for the whole run, never stored.
class SidebarCollapsedNotifier : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

private:
    bool m_collapsed = false;
};

extern const Provider<SidebarCollapsedNotifier> sidebarCollapsedProvider;

} // namespace oravela
