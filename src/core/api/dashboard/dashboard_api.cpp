/*
 * Builds one HTTP request for each dashboard or experience call and passes it to m_api, the
 * ApiCaller that sends it and unpacks the answer. The methods are plain functions that return
 * ApiCaller's task as it is, so failures reach whoever awaits that task. The fetch function chosen
 * decides what the caller sees: a whole object, the part under one key, a list, or nothing. No
 * answer is kept here, so a read after a save asks the service again.
 */
#include "core/api/dashboard/dashboard_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString dashboardSectionPath(QStringView section) { return apiPath({ u"dashboard", section }); }

QString adPath(const QString& adId, QStringView action) { return apiPath({ u"experience", u"ads", adId, action }); }

} // namespace

// The header's extern declaration gives this const external linkage; without that include it would
// be private to this source file and other users would not link.
const Provider<DashboardApi> dashboardApiProvider { "dashboardApiProvider", areaOnHttpClient<DashboardApi> };

DashboardApi::DashboardApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> DashboardApi::getDashboardOverview() const
{
    return m_api.fetchObject(ApiRequest::get(dashboardSectionPath(u"overview")));
}

QCoro::Task<JsonList> DashboardApi::getDashboardAlerts() const
{
    return m_api.fetchList(ApiRequest::get(dashboardSectionPath(u"alerts")), QStringLiteral("alerts"));
}

QCoro::Task<QStringList> DashboardApi::getDashboardAlertPreferences() const
{
    // An empty list means that no alert is switched off, so an answer without "disabled" has to
    // fail instead of passing for one.
    return m_api.fetchTexts(
        ApiRequest::get(dashboardSectionPath(u"alert-preferences")), QStringLiteral("disabled"), Absent::IsError);
}

QCoro::Task<void> DashboardApi::updateDashboardAlertPreferences(const QStringList& disabled) const
{
    // The complete list goes out each time; an empty one is sent as "disabled": [], not left out.
    return m_api.fetchNothing(
        ApiRequest::put(dashboardSectionPath(u"alert-preferences"))
            .withBody(QJsonObject { { QStringLiteral("disabled"), QJsonArray::fromStringList(disabled) } }));
}

QCoro::Task<QJsonObject> DashboardApi::getDashboardKpiItems(
    const QString& kpiKey, const std::optional<QString>& search) const
{
    // The search goes through text, not opt, so an empty string is left out just like nullopt.
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"dashboard", u"kpis", kpiKey }))
                                 .withQuery(ApiQuery().text(QStringLiteral("q"), search)));
}

QCoro::Task<JsonList> DashboardApi::getDashboardChart(const DashboardChartQuery& query) const
{
    // The chart name is added unconditionally, the ranges only when set: days = 30 with the rest
    // unset sends chart and days. Nothing here stops a caller from setting days, months and dates
    // together.
    return m_api.fetchList(ApiRequest::get(dashboardSectionPath(u"charts"))
                               .withQuery(ApiQuery()
                                              .add(QStringLiteral("chart"), query.chart)
                                              .opt(QStringLiteral("days"), query.days)
                                              .opt(QStringLiteral("months"), query.months)
                                              .date(QStringLiteral("from"), query.from)
                                              .date(QStringLiteral("to"), query.to)),
        QStringLiteral("series"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> DashboardApi::getDashboardLayout() const
{
    return m_api.fetchObject(ApiRequest::get(dashboardSectionPath(u"layout")));
}

QCoro::Task<QJsonObject> DashboardApi::saveDashboardLayout(const QStringList& hidden, const QStringList& order) const
{
    // Both parameters are string lists, hidden first, so swapped arguments would compile and save
    // the wrong layout.
    return m_api.fetchObject(ApiRequest::put(dashboardSectionPath(u"layout"))
                                 .withBody(QJsonObject { { QStringLiteral("order"), QJsonArray::fromStringList(order) },
                                     { QStringLiteral("hidden"), QJsonArray::fromStringList(hidden) } }));
}

QCoro::Task<QJsonObject> DashboardApi::resetDashboardLayout() const
{
    return m_api.fetchObject(ApiRequest::del(dashboardSectionPath(u"layout")));
}

QCoro::Task<QStringList> DashboardApi::getDashboardQuickAccess() const
{
    return m_api.fetchTexts(ApiRequest::get(dashboardSectionPath(u"quick-access")), QStringLiteral("items"));
}

QCoro::Task<QStringList> DashboardApi::updateDashboardQuickAccess(const QStringList& items) const
{
    // The result is the list in the service's answer, not the argument, so callers should go on
    // with the returned one.
    return m_api.fetchTexts(
        ApiRequest::put(dashboardSectionPath(u"quick-access"))
            .withBody(QJsonObject { { QStringLiteral("items"), QJsonArray::fromStringList(items) } }),
        QStringLiteral("items"));
}

QCoro::Task<JsonList> DashboardApi::getExperienceCampaigns() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"experience", u"campaigns" })), QStringLiteral("campaigns"));
}

QCoro::Task<void> DashboardApi::dismissCampaign(const QString& campaignId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"experience", u"campaigns", campaignId, u"dismiss" })));
}

QCoro::Task<JsonList> DashboardApi::getExperienceRoadmap() const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"experience", u"roadmap" })), QStringLiteral("items"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> DashboardApi::toggleExperienceRoadmapVote(const QString& itemId) const
{
    // The request does not say whether to add or remove the vote, so repeating a call that
    // succeeded flips it back. Take the resulting state from the returned item.
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"experience", u"roadmap", u"items", itemId, u"vote" })), QStringLiteral("item"));
}

QCoro::Task<std::optional<QJsonObject>> DashboardApi::getAdForSlot() const
{
    return m_api.fetchOptionalNested(
        ApiRequest::get(apiPath({ u"experience", u"ads" }))
            .withQuery(ApiQuery().add(QStringLiteral("slot"), QStringLiteral("sidebar_banner"))),
        QStringLiteral("ad"));
}

QCoro::Task<void> DashboardApi::recordAdImpression(const QString& adId) const
{
    // Nothing here filters repeats: two calls for one ad post two impressions, so the caller
    // decides when one counts.
    return m_api.fetchNothing(ApiRequest::post(adPath(adId, u"impression")));
}

QCoro::Task<void> DashboardApi::recordAdClick(const QString& adId) const
{
    return m_api.fetchNothing(ApiRequest::post(adPath(adId, u"click")));
}

} // namespace oravela
