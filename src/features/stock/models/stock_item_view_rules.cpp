/*
 * Derives what the item view shows from raw item and lot JSON: stock figures, the default lot, the
 * frozen lots and the text lines for kit components and old lots. The functions are independent
 * and keep no state. Quantities are computed as integer thousandths and money as micro-reais, and
 * become text only at the end. Lists of active lots are used as given, so the caller must already
 * have filtered them and put them in order.
 */
#include "features/stock/models/stock_item_view_rules.h"

#include "core/time/service_instant.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>

namespace oravela {

namespace {

// A missing or unreadable quantity counts as 0.
qint64 stockViewThousandths(const QJsonValue& value) { return stockThousandths(value).value_or(0); }

} // namespace

StockItemMetrics stockItemMetrics(const QJsonObject& item, const JsonList& activeLots)
{
    StockItemMetrics metrics;
    metrics.current = stockViewThousandths(item.value(u"current_quantity"));
    metrics.minimum = stockViewThousandths(item.value(u"min_quantity"));
    const QJsonValue maximum = item.value(u"max_quantity");
    // No maximum and a maximum of 0 stay distinct: null or absent leaves the optional empty.
    if (!maximum.isNull() && !maximum.isUndefined())
        metrics.maximum = stockViewThousandths(maximum);
    for (const QJsonObject& lot : activeLots) {
        const qint64 quantity = stockViewThousandths(lot.value(u"quantity"));
        metrics.lotsQuantity += quantity;
        // A lot without a readable cost adds its quantity but no value, so it pulls the average
        // down.
        metrics.value += stockLineMicros(stockMicros(lot.value(u"unit_cost")).value_or(0), quantity).value_or(0);
    }
    if (metrics.lotsQuantity > 0) {
        // value / (quantity / 1000), half away from zero.
        const qint64 scaled = metrics.value * 1000;
        // Two units at R$ 10 and one at R$ 13 give a value of 33000000 and a quantity of 3000;
        // 33000000000 / 3000 is 11000000, or R$ 11 a unit. Adding half the divisor first makes the
        // integer division round instead of truncate.
        metrics.averageCost = (scaled + metrics.lotsQuantity / 2) / metrics.lotsQuantity;
    }
    // A minimum of 0 means no alert, even with nothing in stock; a balance equal to the minimum is
    // already low.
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
    // A request for the whole item freezes the lots passed in, without reading its list of ids.
    if (pending.toObject().value(u"scope").toString() == u"item") {
        for (const QJsonObject& lot : lots)
            frozen.insert(stockItemId(lot));
        return frozen;
    }
    // Ids may arrive as numbers; 12 becomes "12" so that it can be compared with the text ids used
    // elsewhere.
    for (const QJsonValue& id : pending.toObject().value(u"lot_ids").toArray())
        frozen.insert(id.isString() ? id.toString() : id.toVariant().toString());
    return frozen;
}

QStringList stockKitComponentLines(const QJsonObject& lot)
{
    QStringList lines;
    const qint64 kits = stockViewThousandths(lot.value(u"quantity"));
    for (const QJsonValue& value : lot.value(u"kit_components").toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject component = value.toObject();
        // Both factors are in thousandths: the product comes back to thousandths, rounded half away from zero.
        const qint64 product = stockViewThousandths(component.value(u"quantity")) * kits;
        // With 2 units a kit and 3 kits, 2000 * 3000 = 6000000 becomes 6000, shown as 6. The 500
        // carries the sign of the product because integer division truncates toward zero: 333 *
        // 1500 = 499500 gives 500, not 499.
        const qint64 total = (product >= 0 ? product + 500 : product - 500) / 1000;
        const QString name = component.value(u"name").toString();
        const QString batch = component.value(u"batch_number").toString().trimmed();
        const std::optional<QDate> expiry = component.value(u"expiry_date").toString().isEmpty()
            ? std::nullopt
            : parseServiceDate(component.value(u"expiry_date"));
        // "Insumo" stands in only for an absent or null name; an empty name is kept as it is.
        lines.append(formatStockThousandths(total) + QStringLiteral("x ")
            + (component.contains(u"name") && !component.value(u"name").isNull() ? name : QStringLiteral("Insumo"))
            + QStringLiteral(" / lote ") + (batch.isEmpty() ? QStringLiteral("—") : batch) + QStringLiteral(" / val: ")
            + (expiry ? expiry->toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("—")));
    }
    return lines;
}

QString stockOldLotTitle(const QJsonObject& lot)
{
    const QString batch = lot.value(u"batch_number").toString().trimmed();
    return batch.isEmpty() ? QStringLiteral("Sem número de lote") : QStringLiteral("Lote ") + batch;
}

QString stockOldLotDetails(const QJsonObject& lot, const ClinicClock& clock)
{
    QStringList parts;
    if (const std::optional<QDate> entered = serviceClinicDay(lot.value(u"created_at"), clock))
        parts.append(QStringLiteral("Entrada: ") + entered->toString(QStringLiteral("dd/MM/yyyy")));
    // Reads total_in because a used-up lot has no balance left to show. This part is present even
    // when the entry day, supplier and brand are dropped for lack of a value.
    parts.append(QStringLiteral("Quantidade: ") + formatStockThousandths(stockViewThousandths(lot.value(u"total_in"))));
    const auto add = [&parts, &lot](const QString& label, QStringView key) {
        const QString text = lot.value(key).toString().trimmed();
        if (!text.isEmpty())
            parts.append(label + text);
    };
    add(QStringLiteral("Fornecedor: "), u"supplier");
    add(QStringLiteral("Marca: "), u"brand");
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
