#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

// Quantities and doses of an execution are typed with a decimal comma. One reader and one writer serve
// every field of the dialog, so a value written into a field always reads back as itself.

// A typed quantity; an empty or unreadable text counts as 0.
double executionQuantity(const QString& text);
// A number from the service or a field ("2,5", "2.5", 2.5); none when it is no number.
std::optional<double> executionNumber(const QJsonValue& value);
// Whole numbers without decimals ("3"), others with a comma and at most three decimals ("2,5").
QString executionQuantityText(double value);

} // namespace oravela
