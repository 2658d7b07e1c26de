/*
 * Serves the dashboard's figures, charts, alerts and personal layout, along with the campaigns,
 * roadmap and ads of the experience area. The methods assemble a request and return the task of a
 * fetch helper, which unwraps the named key of the reply or passes on the whole object. Where a
 * list may be missing from the reply, the Absent argument decides whether that is an error or an
 * empty result.
 */
#include "core/api/endpoints/dashboard_endpoints.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Fits routes with a single segment after "dashboard". The KPI route has two, so
// getDashboardKpiItems builds its path itself.
QString dashboardPath(QStringView section) { return apiPath({ u"dashboard", section }); }

// Shared by the impression and click calls, so the two differ only in the last segment.
QString adPath(const QString& adId, QStringView action) { return apiPath({ u"experience", u"ads", adId, action }); }

} // namespace

QCoro::Task<QJsonObject> DashboardEndpoints::getDashboardOverview() const
{
    return fetchObject(ApiRequest::get(dashboardPath(u"overview")));
}

QCoro::Task<JsonList> DashboardEndpoints::getDashboardAlerts() const
{
    return fetchList(ApiRequest::get(dashboardPath(u"alerts")), QStringLiteral("alerts"));
}

// A reply without "disabled" is treated as an error. Read as an empty list, it would look as if no
// alert were switched off, and saving that back would lose the user's choices.
QCoro::Task<QStringList> DashboardEndpoints::getDashboardAlertPreferences() const
{
    return fetchTexts(
        ApiRequest::get(dashboardPath(u"alert-preferences")), QStringLiteral("disabled"), Absent::IsError);
}

// Sends the complete list of disabled alerts, not a change to it, so a caller adding one alert
// must include those already disabled.
QCoro::Task<void> DashboardEndpoints::updateDashboardAlertPreferences(const QStringList& disabled) const
{
    return fetchNothing(
        ApiRequest::put(dashboardPath(u"alert-preferences"))
            .withBody(QJsonObject { { QStringLiteral("disabled"), QJsonArray::fromStringList(disabled) } }));
}

QCoro::Task<QJsonObject> DashboardEndpoints::getDashboardKpiItems(
    const QString& kpiKey, const std::optional<QString>& search) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"dashboard", u"kpis", kpiKey }))
                           .withQuery(ApiQuery().text(QStringLiteral("q"), search)));
}

// The chart name is added unconditionally; days, months and the from/to dates are optional ways to
// bound the series, and their combination is not checked here. A reply without "series" counts as
// a chart with no data.
QCoro::Task<JsonList> DashboardEndpoints::getDashboardChart(const DashboardChartQuery& query) const
{
    return fetchList(ApiRequest::get(dashboardPath(u"charts"))
                         .withQuery(ApiQuery()
                                        .add(QStringLiteral("chart"), query.chart)
                                        .opt(QStringLiteral("days"), query.days)
                                        .opt(QStringLiteral("months"), query.months)
                                        .date(QStringLiteral("from"), query.from)
                                        .date(QStringLiteral("to"), query.to)),
        QStringLiteral("series"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> DashboardEndpoints::getDashboardLayout() const
{
    return fetchObject(ApiRequest::get(dashboardPath(u"layout")));
}

// Both parameters are string lists, so swapping them compiles without complaint. Callers pass the
// hidden items first and the order second, although the body is written the other way round.
QCoro::Task<QJsonObject> DashboardEndpoints::saveDashboardLayout(
    const QStringList& hidden, const QStringList& order) const
{
    return fetchObject(ApiRequest::put(dashboardPath(u"layout"))
                           .withBody(QJsonObject { { QStringLiteral("order"), QJsonArray::fromStringList(order) },
                               { QStringLiteral("hidden"), QJsonArray::fromStringList(hidden) } }));
}

// This DELETE returns an object instead of nothing, so the caller can use the reply without a
// second getDashboardLayout call.
QCoro::Task<QJsonObject> DashboardEndpoints::resetDashboardLayout() const
{
    return fetchObject(ApiRequest::del(dashboardPath(u"layout")));
}

QCoro::Task<QStringList> DashboardEndpoints::getDashboardQuickAccess() const
{
    return fetchTexts(ApiRequest::get(dashboardPath(u"quick-access")), QStringLiteral("items"));
}

// Returns the list from the reply rather than echoing the argument; callers should display that
// one, since it is the service's answer.
QCoro::Task<QStringList> DashboardEndpoints::updateDashboardQuickAccess(const QStringList& items) const
{
    return fetchTexts(ApiRequest::put(dashboardPath(u"quick-access"))
                          .withBody(QJsonObject { { QStringLiteral("items"), QJsonArray::fromStringList(items) } }),
        QStringLiteral("items"));
}

QCoro::Task<JsonList> DashboardEndpoints::getExperienceCampaigns() const
{
    return fetchList(ApiRequest::get(apiPath({ u"experience", u"campaigns" })), QStringLiteral("campaigns"));
}

QCoro::Task<void> DashboardEndpoints::dismissCampaign(const QString& campaignId) const
{
    return fetchNothing(ApiRequest::post(apiPath({ u"experience", u"campaigns", campaignId, u"dismiss" })));
}

QCoro::Task<JsonList> DashboardEndpoints::getExperienceRoadmap() const
{
    return fetchList(ApiRequest::get(apiPath({ u"experience", u"roadmap" })), QStringLiteral("items"), Absent::IsEmpty);
}

// The request says nothing about whether to add or withdraw the vote, so the caller learns the
// outcome from the returned item. Sending it twice is not the same as sending it once.
QCoro::Task<QJsonObject> DashboardEndpoints::toggleExperienceRoadmapVote(const QString& itemId) const
{
    return fetchNested(
        ApiRequest::post(apiPath({ u"experience", u"roadmap", u"items", itemId, u"vote" })), QStringLiteral("item"));
}

// The slot is fixed to the sidebar banner. The optional result lets a reply without an ad be a
// normal outcome, so callers must test it before reading an id for recordAdImpression or
// recordAdClick.
QCoro::Task<std::optional<QJsonObject>> DashboardEndpoints::getAdForSlot() const
{
    return fetchOptionalNested(ApiRequest::get(apiPath({ u"experience", u"ads" }))
                                   .withQuery(ApiQuery().add(QStringLiteral("slot"), QStringLiteral("sidebar_banner"))),
        QStringLiteral("ad"));
}

QCoro::Task<void> DashboardEndpoints::recordAdImpression(const QString& adId) const
{
    return fetchNothing(ApiRequest::post(adPath(adId, u"impression")));
}

QCoro::Task<void> DashboardEndpoints::recordAdClick(const QString& adId) const
{
    return fetchNothing(ApiRequest::post(adPath(adId, u"click")));
}

} // namespace oravela
