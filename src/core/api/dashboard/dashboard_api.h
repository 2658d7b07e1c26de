#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One chart of the dashboard; only the values that are set are sent.
struct DashboardChartQuery
{
    QString chart {};
    std::optional<qint64> days {};
    std::optional<qint64> months {};
    std::optional<QDate> from {};
    std::optional<QDate> to {};
};

// Home dashboard (overview, alerts, indicator drill-downs, charts, layout, quick access) and the
// experience channel (campaign banners, roadmap votes, the sidebar partner banner).
class DashboardApi final
{
public:
    explicit DashboardApi(HttpClient& http);

    QCoro::Task<QJsonObject> getDashboardOverview() const;
    QCoro::Task<JsonList> getDashboardAlerts() const;
    // The alert keys the user switched off.
    QCoro::Task<QStringList> getDashboardAlertPreferences() const;
    QCoro::Task<void> updateDashboardAlertPreferences(const QStringList& disabled) const;
    QCoro::Task<QJsonObject> getDashboardKpiItems(
        const QString& kpiKey, const std::optional<QString>& search = std::nullopt) const;
    // The series of one chart (empty when the answer has none).
    QCoro::Task<JsonList> getDashboardChart(const DashboardChartQuery& query) const;

    // Layout answers: {order, hidden, source}; source "user" when the user saved one.
    QCoro::Task<QJsonObject> getDashboardLayout() const;
    QCoro::Task<QJsonObject> saveDashboardLayout(const QStringList& hidden, const QStringList& order) const;
    QCoro::Task<QJsonObject> resetDashboardLayout() const;
    // Shortcut keys, as texts.
    QCoro::Task<QStringList> getDashboardQuickAccess() const;
    QCoro::Task<QStringList> updateDashboardQuickAccess(const QStringList& items) const;

    QCoro::Task<JsonList> getExperienceCampaigns() const;
    QCoro::Task<void> dismissCampaign(const QString& campaignId) const;
    QCoro::Task<JsonList> getExperienceRoadmap() const;
    // The item with the user's vote applied or removed.
    QCoro::Task<QJsonObject> toggleExperienceRoadmapVote(const QString& itemId) const;
    // The sidebar banner's ad, or nullopt when there is none.
    QCoro::Task<std::optional<QJsonObject>> getAdForSlot() const;
    QCoro::Task<void> recordAdImpression(const QString& adId) const;
    QCoro::Task<void> recordAdClick(const QString& adId) const;

private:
    ApiCaller m_api;
};

extern const Provider<DashboardApi> dashboardApiProvider;

} // namespace oravela
