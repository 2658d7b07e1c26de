#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// Unit costs and prices of stock items are held as whole micro-reais (R$ 12,3456 is 12345600): the
// service keeps six decimals of them. Totals are rounded half away from zero to cents and written with the
// cents helpers (formatCents). See stock_numbers.h for the whole model.

inline constexpr qint64 stockMicrosPerCent = 10000;

// A cost or price from the service (reais, as a number or a text) in micro-reais; none when it is no number
// or does not fit.
std::optional<qint64> stockMicros(const QJsonValue& value);
// Micro-reais as the number of reais the service reads (12345600 → 12.3456).
double stockMicrosValue(qint64 micros);
// Rounded half away from zero to whole cents.
qint64 stockMicrosToCents(qint64 micros);
// `unitMicros` times a quantity in thousandths, rounded half away from zero to micro-reais; none when the
// product lies past the 64-bit range.
std::optional<qint64> stockLineMicros(qint64 unitMicros, qint64 thousandths);

// A unit cost or price for a table cell: none and "—" without a number; else the money text with 2 to 6
// decimals ("R$ 1.234,5678"). With more than 3 decimals the shown text keeps the first 3, cut, followed by
// "…", and the full text comes first, for a tooltip.
struct StockCostDisplay
{
    std::optional<QString> full;
    QString shown;
};
StockCostDisplay stockUnitCostDisplay(const QJsonValue& value);
// The money text with 2 to 6 decimals ("R$ 0,123457"); "—" without a number. Costs a user may not see are
// the caller's business ("****").
QString formatStockUnitCost(const QJsonValue& value);
// A total: "****" when hidden, "—" without a number, else the cents text.
QString formatStockCurrency(const QJsonValue& value, bool hidden);

// A cost as a unit-cost field shows it: 2 to 6 decimals, "," before them, no grouping ("1234,50"); empty
// without a number.
QString formatStockUnitCostInput(const QJsonValue& value);
QString formatStockMicrosInput(qint64 micros);
// Reads what a unit-cost field holds, in micro-reais: "R$ 1.234,56" as the money field shows it, and a
// stored text it shows as it is: "12,3456", "1.234" (points grouping thousands), "1.5" (a lone point before
// the decimals). None for an empty text or one that is no amount
// ("1.2.3", "1.23.4,5"): the caller refuses the latter with unitCostInputError.
std::optional<qint64> parseStockUnitCostInput(const QString& text);
// The message for a unit-cost text that is not empty and not an amount; none otherwise.
std::optional<QString> unitCostInputError(const QString& text);

// The notice after a sale to a patient from the `sale` map of the movement's answer; none when the map says
// nothing (or is no map).
std::optional<QString> saleOutcomeNotice(const QJsonValue& sale);

} // namespace oravela
