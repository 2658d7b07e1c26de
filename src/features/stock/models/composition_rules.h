#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace oravela {

// How one material of a composition stands against the activity's registered composition.
enum class CompositionChange { none, added, changed, removed };

// "CompositionChange.<name>".
QString compositionChangeText(CompositionChange change);

// A quantity of a composition row, read by the stock number reader; anything that is no number is 0.
double compositionQty(const QJsonValue& value);

// Item id → registered quantity; a later row with the same id wins. Rows without a text id are skipped.
QHash<QString, double> compositionDefaults(const JsonList& registered);

// The rows of `composition` followed by a zero-quantity copy of every registered material it lacks, each
// reduced to stock_item_id, item_name (or name), unit and quantity. Rows without a text id are dropped.
JsonList normalizeComposition(const JsonList& composition, const JsonList& registered);

CompositionChange compositionChangeOf(const QJsonObject& row, const QHash<QString, double>& defaults);

// Whether some normalised row differs from the registration.
bool compositionDiffers(const JsonList& composition, const JsonList& registered);

// Registered materials in registered order, then the others in the order they had.
JsonList orderedComposition(const JsonList& rows, const JsonList& registered);

// 2 → "2", 1.5 → "1,5", 0.25 → "0,25".
QString formatCompositionQty(double value);

// Whether two quantities are the same amount (compared in thousandths, so 0.1 + 0.2 equals 0.3).
bool sameCompositionQty(double a, double b);

} // namespace oravela
