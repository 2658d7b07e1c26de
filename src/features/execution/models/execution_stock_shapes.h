#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>

namespace oravela {

// The stock endpoints describe lots and kit components in the catalogue's own terms; the execution
// reads one shape. These turn the catalogue's records into it (keys already in that shape are kept).

// {`id`, `batch_number`, `expiry_date`, `brand`, `is_default`, `location_id`, `location_name`, `location_color`}
QJsonObject executionLotFromStock(const QJsonObject& lot);
// {`stock_item_id`, `item_name`, `unit`, `quantity`, `current_stock`, `brand`, `lots`}
QJsonObject executionComponentFromStock(const QJsonObject& component);
// A material picked from the catalogue with its lots (a plain item) or its components (a kit).
QJsonObject executionSupplyFromStockItem(const QJsonObject& item, const JsonList& lots, const JsonList& components);

} // namespace oravela
