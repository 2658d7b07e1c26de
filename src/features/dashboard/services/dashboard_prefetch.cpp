/*
 * Holds the task of a visit started early until take() hands it over or a zero timer clears it.
 */
#include "features/dashboard/services/dashboard_prefetch.h"

#include <QTimer>

namespace oravela {

const Provider<DashboardPrefetch> dashboardPrefetchProvider { "dashboardPrefetchProvider",
    [](ProviderScope&) { return std::make_unique<DashboardPrefetch>(); } };

void DashboardPrefetch::start()
{
    m_visit.emplace(startDashboardVisit());
    QTimer::singleShot(0, this, [this] { m_visit.reset(); });
}

// The exchange empties the optional, which a plain move would leave engaged.
std::optional<QCoro::Task<DashboardData>> DashboardPrefetch::take() { return std::exchange(m_visit, std::nullopt); }

} // namespace oravela
