/*
 * Reads and writes through the stock number helpers, so execution fields follow the same rules as
 * stock amounts; a value that cannot be expressed in thousandths becomes an empty text.
 */
#include "features/execution/models/execution_numbers.h"

#include "features/stock/stock_numbers.h"

namespace oravela {

double executionQuantity(const QString& text) { return executionNumber(QJsonValue(text)).value_or(0.0); }

std::optional<double> executionNumber(const QJsonValue& value) { return parseStockAmount(value); }

QString executionQuantityText(double value)
{
    const std::optional<qint64> thousandths = stockThousandthsOf(value);
    return thousandths ? formatStockThousandths(*thousandths, u',') : QString();
}

} // namespace oravela
