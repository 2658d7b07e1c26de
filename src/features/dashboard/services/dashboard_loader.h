#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// One load of the dashboard: the overview (its failure fails the load), and beside it the alerts and the
// campaigns (empty when they fail) and the plans in their final stretch (none when that request fails).
struct DashboardData
{
    QJsonObject overview;
    JsonList alerts;
    JsonList campaigns;
    std::optional<JsonList> finalStretch;
};

QCoro::Task<DashboardData> loadDashboardData();

// Begins one visit: the four loads above, the stored layout's and, unless the layout hides it, the shortcuts
// card's.
QCoro::Task<DashboardData> startDashboardVisit();

// The campaigns shown in the what's-new dialog: every format but "banner", in the service's order.
JsonList whatsNewCampaigns(const JsonList& campaigns);
bool hasBannerCampaign(const JsonList& campaigns);

} // namespace oravela
