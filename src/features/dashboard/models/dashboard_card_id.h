#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The ids of the dashboard's cards. The first 17 are the default order; "appointments_upcoming" is known
// (a stored layout may name it) but never offered.
namespace DashboardCardId {

inline constexpr char16_t kpiPrefix[] = u"kpi_";

const QStringList& defaultOrder();
const QStringList& knownIds();
bool isKnown(const QString& id);
// The id itself for an id outside the catalogue.
QString labelFor(const QString& id);
bool isKpi(const QString& id);
bool isChart(const QString& id);
bool isTopRow(const QString& id);

} // namespace DashboardCardId

// What a key-figure card shows and where it leads.
struct DashboardKpiDefinition
{
    QString cardId;
    QString overviewKey;
    QString iconName;
    QString module;
    QString drilldownKey;
    bool gold = false;
};

// The eight cards with a drill-down (the commercial card has none); nullopt for any other id.
std::optional<DashboardKpiDefinition> dashboardKpiDefinition(const QString& cardId);
// The drill-down's fallback route; today's agenda takes the clinic's day.
QString dashboardKpiRoute(const QString& cardId, const QDate& today);
// The card's value written plainly; 0 when absent.
QString dashboardKpiValue(const QJsonObject& overview, const QString& overviewKey);
// The commercial card's two lines: open budgets, then their total and the plans ending this month.
QString commercialValue(const QJsonObject& commercial);
QString commercialSubtitle(const QJsonObject& commercial);

// The offered ids, in catalogue order, for the overview, whether the final-stretch rows arrived and the user.
QStringList availableDashboardCards(
    const QJsonObject& overview, bool finalStretchHeld, const std::optional<QJsonObject>& user);
// A module key passes without a "modules" map, or when the map sets it to true.
bool dashboardModuleOn(const std::optional<QJsonObject>& user, const QString& module);
// Which module a chart route needs ("" when none).
QString moduleForChartRoute(const QString& route);

} // namespace oravela
