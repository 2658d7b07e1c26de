#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// A stock item's unit cost in reais: its effective cost, else its own, else 0.
double stockItemUnitCost(const QJsonObject& item);
// The line's own unit cost when it has one, else its stock item's (none in `items`: 0).
double supplyUnitCost(const QJsonObject& line, const JsonList& items);
// The line with a new quantity (below 0 becomes 0) and its cost in cents worked out again.
QJsonObject withSupplyQuantity(QJsonObject line, double quantity, const JsonList& items);
// A new line for a stock item picked with `quantity`.
QJsonObject newSupplyLine(const QJsonObject& item, double quantity);
// The lines after a stock pick: lines of stock items no longer picked leave (template lines are remembered
// in `excluded`), picked ones take the new quantity, new ones come last; lines without a stock item stay.
JsonList applyStockPick(const JsonList& lines, const QList<std::pair<QString, double>>& picked, const JsonList& items,
    QStringList& excluded);

// The lines sorted by name, accents and letter case aside ("Água destilada", "agulha", "Zinco").
JsonList sortedSupplyLines(JsonList lines);
// The name of the main category when concluding its bookings opens the record instead of the execution,
// which is what writes the stock off; none otherwise.
std::optional<QString> categoryWithoutExecution(const JsonList& categories, const std::optional<QString>& categoryId);

} // namespace oravela
