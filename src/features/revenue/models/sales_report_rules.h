#pragma once

#include "core/json/json_read.h"
#include "features/revenue/sales_cost_line.h"

#include <QColor>
#include <QString>

#include <optional>

namespace oravela {

// The readings of the sales report (sold or invoiced), widget-free.

// A line of a category: the patient, where it came from, the quantity (sold) or method (invoiced), the
// instalment and the day, joined by " · ".
QString salesEntryLabel(const QJsonObject& line, bool sold);
// 2 for a whole quantity, "1,50" otherwise.
QString salesQuantityLabel(double quantity);
// The share of the report with one decimal after a point: "12.3%".
QString salesPercentText(double percent);

// A category's colour: "#" and six hexadecimal digits, or a decimal number of its bits; none without one (the
// screen's default), grey for anything else.
std::optional<QColor> salesNodeColor(const QJsonValue& color);
// How far a top category's bar is filled, 0 to 1 (empty when the report has no total).
double salesBarFraction(qint64 nodeCents, qint64 grandTotalCents);
// "e mais 7 linhas" when the category holds more lines than it sent; none otherwise.
std::optional<QString> salesMoreLinesText(qint64 count, qsizetype received);

} // namespace oravela
