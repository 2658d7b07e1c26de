#pragma once

#include "core/json/json_read.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The reference lists the stock settings keep, as the service answered them.
struct StockSettingsData
{
    JsonList stocks;
    JsonList places;
    JsonList categories;
    JsonList units;
    // Without these two the settings still work: a failed read gives an empty list.
    JsonList suppliers;
    JsonList members;
};

// Reads everything at once; fails when a stock, place, category or unit read fails.
QCoro::Task<StockSettingsData> fetchStockSettings();

} // namespace oravela
