#pragma once

#include <QJsonArray>

namespace oravela {

// The items of a revenue's budget, topped up so that they add up to the total it sends: when the lines come
// short of `totalCents` (a value typed above the composition, or a total that does not divide by the
// quantity), one "Ajuste de valor" line of the difference is added. A budget whose items disagree with its
// own total would show one figure and charge another.
QJsonArray balancedBudgetItems(QJsonArray items, qint64 totalCents);

} // namespace oravela
