#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace oravela {

// What the text of a stock date field says.
struct StockDateInput
{
    enum class Kind { empty, date, typing, invalid };
    Kind kind = Kind::empty;
    std::optional<QDate> date;
};

// Read while typing: empty, a whole "dd/MM/yyyy" (a real day or invalid), else still being typed.
StockDateInput readStockDateTyping(const QString& text);
// Read when the user is done with the field: "dd/MM/yy" is the year 20yy; anything short is invalid.
StockDateInput readStockDateFinished(const QString& text);

// The days a stock date picker offers.
struct StockDateRange
{
    QDate first;
    QDate last;
};
// From 1 January six years back to 1 January six years ahead.
StockDateRange stockPeriodRange(QDate today);

} // namespace oravela
