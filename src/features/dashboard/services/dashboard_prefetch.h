#pragma once

#include "core/state/provider.h"
#include "features/dashboard/services/dashboard_loader.h"

#include <QObject>

#include <optional>

namespace oravela {

// A visit's loads begun before the dashboard's page is built: a session landing on the dashboard starts them
// ahead of the shell built around the page, and the page built in that same turn of the event loop takes
// them instead of sending its own. What no page takes in that turn is dropped, so a later visit loads afresh.
class DashboardPrefetch final : public QObject
{
public:
    void start();
    // The loads begun in this turn, once; nothing when none were.
    std::optional<QCoro::Task<DashboardData>> take();

private:
    std::optional<QCoro::Task<DashboardData>> m_visit;
};

extern const Provider<DashboardPrefetch> dashboardPrefetchProvider;

} // namespace oravela
