#include "features/dashboard/services/dashboard_loader.h"

#include "core/api/dashboard/dashboard_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/state/provider_scope.h"
#include "features/dashboard/services/dashboard_layout_notifier.h"
#include "features/dashboard/services/quick_access_notifier.h"

namespace oravela {

namespace {

// A side list of the dashboard: its failure only leaves it out.
QCoro::Task<std::optional<JsonList>> dashboardSideList(QCoro::Task<JsonList> task)
{
    try {
        JsonList list = co_await std::move(task);
        co_return list;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<DashboardData> loadDashboardData()
{
    DashboardApi& dashboard = readProvider(dashboardApiProvider);
    // All four start at once; the load ends with the slowest.
    auto overview = dashboard.getDashboardOverview();
    auto alerts = dashboardSideList(dashboard.getDashboardAlerts());
    auto campaigns = dashboardSideList(dashboard.getExperienceCampaigns());
    auto finalStretch = dashboardSideList(readProvider(treatmentPlanApiProvider).getPlanFinalStretch());
    std::optional<JsonList> alertList = co_await std::move(alerts);
    std::optional<JsonList> campaignList = co_await std::move(campaigns);
    std::optional<JsonList> stretch = co_await std::move(finalStretch);
    QJsonObject overviewRecord = co_await std::move(overview);
    co_return DashboardData { std::move(overviewRecord), alertList.value_or(JsonList()),
        campaignList.value_or(JsonList()), std::move(stretch) };
}

QCoro::Task<DashboardData> startDashboardVisit()
{
    // The shortcuts card's own load goes out with the page's, rather than a round trip after the card is built.
    if (!readProvider(dashboardLayoutProvider).state().hidden.contains(QStringLiteral("quick_access")))
        readProvider(quickAccessProvider);
    return loadDashboardData();
}

JsonList whatsNewCampaigns(const JsonList& campaigns)
{
    JsonList whatsNew;
    for (const QJsonObject& campaign : campaigns) {
        if (readText(campaign, u"format") != u"banner")
            whatsNew.append(campaign);
    }
    return whatsNew;
}

bool hasBannerCampaign(const JsonList& campaigns)
{
    for (const QJsonObject& campaign : campaigns) {
        if (readText(campaign, u"format") == u"banner")
            return true;
    }
    return false;
}

} // namespace oravela
