#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The four local filters of the stock report; none means that filter is off.
struct StockReportFilters
{
    std::optional<QString> category = std::nullopt;
    std::optional<QString> locationId = std::nullopt;
    std::optional<QString> quantityTag = std::nullopt;
    std::optional<QString> expiryTag = std::nullopt;

    bool any() const { return category || locationId || quantityTag || expiryTag; }
};

// A preset of days, or (preset none) a custom range whose bounds may each be missing.
struct StockReportPeriod
{
    std::optional<int> presetDays = 30;
    std::optional<QDate> customStart = std::nullopt;
    std::optional<QDate> customEnd = std::nullopt;
};

struct StockReportRange
{
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};

class ClinicClock;

// The clinic's current time carrying the clinic's offset, so exported texts say which clock they read.
QDateTime stockReportClinicNow(const ClinicClock& clock);
// `clinicNow` is the clinic's wall clock. A preset counts calendar days back from the clinic's today (so a
// daylight-saving change in the computer's zone never moves a bound); custom days start at midnight.
StockReportRange stockReportRange(const StockReportPeriod& period, const QDateTime& clinicNow);

// The expiry key an item is filtered by: its tag's key, "none" without one.
QString stockReportExpiryKey(const QJsonObject& item);
// The items every set filter keeps, in the service's order.
JsonList filterStockReportItems(const JsonList& items, const StockReportFilters& filters);

// "Todos os status" and the quantity tags of the loaded items, by label.
QList<AppSelectOption> stockReportStatusOptions(const JsonList& items);
// "Todas as validades", "Vencido", the other expiry tags by their days, and "Sem validade" when some item
// has none.
QList<AppSelectOption> stockReportExpiryOptions(const JsonList& items);

struct StockReportKpis
{
    QString items;
    QString critical;
    QString totalValue;
};
// Counts over the filtered items; the total is hidden when any loaded item hides its costs.
StockReportKpis stockReportKpis(const JsonList& filtered, const JsonList& loaded);

struct StockReportMetrics
{
    QString current;
    QString entries;
    QString exits;
    QString weeklyUsage;
    QString averageCost;
    QString total;
};
StockReportMetrics stockReportMetrics(const QJsonObject& item, const JsonList& units);
// "R$ 1.234,50"; "****" when the item hides its costs.
QString stockReportItemTotal(const QJsonObject& item);

// One line per lot that still holds something, joined by " · "; empty when none does.
QStringList stockReportLotLines(const JsonList& lots, const QString& unit);

} // namespace oravela
