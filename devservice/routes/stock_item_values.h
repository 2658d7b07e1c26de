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

} // namespace oravela::dev
