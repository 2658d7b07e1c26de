#include "features/stock/models/stock_item_view_rules.h"

#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

namespace oravela {

namespace {

qint64 stockViewThousandths(const QJsonValue& value) { return stockThousandths(value).value_or(0); }

} // namespace

StockItemMetrics stockItemMetrics(const QJsonObject& item, const JsonList& activeLots)
{
    StockItemMetrics metrics;
    metrics.current = stockViewThousandths(item.value(u"current_quantity"));
    metrics.minimum = stockViewThousandths(item.value(u"min_quantity"));
    const QJsonValue maximum = item.value(u"max_quantity");
    if (!maximum.isNull() && !maximum.isUndefined())
        metrics.maximum = stockViewThousandths(maximum);
    for (const QJsonObject& lot : activeLots) {
        const qint64 quantity = stockViewThousandths(lot.value(u"quantity"));
        metrics.lotsQuantity += quantity;
        metrics.value += stockLineMicros(stockMicros(lot.value(u"unit_cost")).value_or(0), quantity).value_or(0);
    }
    if (metrics.lotsQuantity > 0) {
        // value / (quantity / 1000), half away from zero.
        const qint64 scaled = metrics.value * 1000;
        metrics.averageCost = (scaled + metrics.lotsQuantity / 2) / metrics.lotsQuantity;
    }
    metrics.low = metrics.minimum > 0 && metrics.current <= metrics.minimum;
    return metrics;
}

std::optional<QString> stockDefaultLotId(const JsonList& activeLots)
{
    for (const QJsonObject& lot : activeLots) {
        if (lot.value(u"is_deduction_default").toBool())
            return stockItemId(lot);
    }
    return activeLots.isEmpty() ? std::nullopt : std::optional(stockItemId(activeLots.first()));
}

QSet<QString> stockFrozenLotIds(const QJsonObject& item, const JsonList& lots)
{
    QSet<QString> frozen;
    const QJsonValue pending = item.value(u"pending_deletion");
    if (!pending.isObject())
        return frozen;
    if (pending.toObject().value(u"scope").toString() == u"item") {
        for (const QJsonObject& lot : lots)
            frozen.insert(stockItemId(lot));
        return frozen;
    }
    for (const QJsonValue& id : pending.toObject().value(u"lot_ids").toArray())
        frozen.insert(id.isString() ? id.toString() : id.toVariant().toString());
    return frozen;
}

} // namespace oravela
