#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// The figures of the item view: quantities in thousandths, money in micro-reais.
struct StockItemMetrics
{
    qint64 current = 0;
    qint64 minimum = 0;
    std::optional<qint64> maximum;
    // What the lots with stock are worth, and their quantity.
    qint64 value = 0;
    qint64 lotsQuantity = 0;
    // Weighted by quantity; 0 without lots.
    qint64 averageCost = 0;
    // A minimum above 0 reached or passed.
    bool low = false;
};

StockItemMetrics stockItemMetrics(const QJsonObject& item, const JsonList& activeLots);
// The lot deductions come from: the first flagged lot with stock, else the first lot with stock.
std::optional<QString> stockDefaultLotId(const JsonList& activeLots);
// The lots a pending deletion request holds: all of them for the whole item, else those it names.
QSet<QString> stockFrozenLotIds(const QJsonObject& item, const JsonList& lots);

} // namespace oravela
