#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

// One chart card: what it asks the service for, where the overview carries its first series and which
// periods it offers.
struct DashboardChartDefinition
{
    QString serviceChart;
    QString overviewKey;
    bool monthly = false;
    int defaultPeriod = 0;
    QList<int> periods;
    QString title;
    QString subtitle;

    // "3 meses", "14 dias".
    QString optionLabel(int period) const;
};

std::optional<DashboardChartDefinition> dashboardChartDefinition(const QString& cardId);
const QStringList& dashboardChartIds();
// A list under the card's overview key that is not empty.
bool dashboardChartAvailable(const QString& cardId, const QJsonObject& charts);

// The first and last day of "yyyy-MM"; nullopt for anything else.
std::optional<std::pair<QDate, QDate>> dashboardMonthRange(const QString& month);
// The last `days` days up to today, today included.
std::pair<QDate, QDate> dashboardLastDays(int days, const QDate& today);
// "03/02 – 17/02" within one year, else "20/12/24 – 10/01/25".
QString dashboardRangeLabel(const QDate& from, const QDate& to);
// The left-axis label of the financial chart, the value in reais.
QString formatFinancialAxis(double reais);
// A count's share of the total, to the nearest whole per cent (halves away from zero).
int dashboardPercentOf(qint64 count, qint64 total);

// Where a tap on a chart leads; empty when the item gives nowhere to go.
QString appointmentsBarRoute(const QJsonObject& item);
QString patientsPointRoute(const QJsonObject& item);
QString statusSliceRoute(const QJsonObject& item, const QDate& from, const QDate& to);
QString financialBarRoute(const QJsonObject& item, bool paid);

} // namespace oravela
