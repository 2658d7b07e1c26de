#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// The success notice after a deletion request: done at once, or who received it to decide.
QString stockDeletionResultMessage(const QJsonObject& answer);
// What a kit holds assembled: each component with its amount in all the kits in stock, six at most.
QString stockKitContentSummary(const JsonList& components, const QJsonValue& kitsInStock);
// One lot as the deletion dialog lists it: number, quantity, expiry, brand and unit cost.
QString stockLotLine(const QJsonObject& lot, const QString& unit);
// The lots still holding stock (their quantity to 3 decimals above 0), in their order.
JsonList stockLotsWithBalance(const JsonList& lots);

} // namespace oravela
