#pragma once

#include "dev_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace oravela::dev {

inline const QString stockItemsCollection = QStringLiteral("stock_items");

// Reads quantities and costs whichever way a record holds them (number, or text with a decimal comma or
// point); unreadable values count as 0 here.
double stockRecordAmount(const QJsonValue& value);
// A kit: `is_kit` true or the unit "kit".
bool stockRecordIsKit(const QJsonObject& item);
// The items the list's query asks for (search, kits or supplies, categories, stocks, quantity tags, hidden
// categories left out), each with the fields the service works out.
QJsonArray stockItemsMatching(const DemoStore& store, const RecordedRequest& request);

// POST /v1/stock/movements: the movement applied to the item and its lot, recorded with its balances.
// The "movements" record of stock_demo_switches with "refuse" true refuses every movement with its message.
FakeAnswer createStockMovementRecord(DemoStore& store, const RecordedRequest& request, const QJsonObject& user);
// POST /v1/stock/items/{id}/send-to-unit: the quantity leaves the item (and the lot given).
FakeAnswer sendStockToOtherUnit(DemoStore& store, const RecordedRequest& request, const QString& itemId);

} // namespace oravela::dev
