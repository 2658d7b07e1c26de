/*
 * Turns a kit, its registered components and its lots into the blocks and texts of the composition
 * tab, keeping no state. stockKitView sorts the lots into sets with kits and used-up ones, gives
 * each its lines, and adds a block for the registered composition where the sets do not tell the
 * whole story. Each block carries the number of kits its lines are counted for, in the unit
 * stockKitLineTexts takes to work out a line's total.
 */
#include "features/stock/models/stock_kit_view.h"

#include "core/time/service_instant.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QJsonArray>
#include <QSet>

namespace oravela {

namespace {

qint64 kitThousandths(const QJsonValue& value) { return stockThousandths(value).value_or(0); }

// An empty array counts as no lines, so such a set falls back to the registered components.
bool setHasOwnLines(const QJsonObject& lot)
{
    return lot.value(u"kit_components").isArray() && !lot.value(u"kit_components").toArray().isEmpty();
}

// Empty parts are dropped before joining, so callers can pass an empty string for whatever is
// missing without leaving a stray separator.
QString joinedParts(const QStringList& parts)
{
    QStringList shown;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            shown.append(part);
    }
    return shown.join(QStringLiteral("  ·  "));
}

// A value that is not a string, such as null or a number, shows as a dash, and so does blank text.
QString dashedText(const QJsonValue& value)
{
    const QString text = value.isString() ? value.toString().trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// Ten-thousandths written with up to four decimals.
QString formatKitAmount(qint64 tenThousandths)
{
    return formatStockQuantity(QJsonValue(double(tenThousandths) / 10000.0), 4);
}

} // namespace

JsonList stockKitRegisteredLines(const JsonList& components)
{
    JsonList lines;
    for (const QJsonObject& record : components) {
        const QJsonObject item = record.value(u"component").toObject();
        // The keys are those stockKitLineTexts reads from a set's own lines, so both kinds go
        // through the same code. The unit cost falls back to the registered one only when the
        // effective cost is null or absent; an effective cost of 0 is kept.
        QJsonObject line { { "kit_component_id", jsonIdAsString(record.value(u"id")).value_or(QString()) },
            { "item_id", stockItemId(item) }, { "name", item.value(u"name") },
            { "quantity", record.value(u"quantity") },
            { "unit_cost",
                item.value(u"effective_unit_cost").isNull() || item.value(u"effective_unit_cost").isUndefined()
                    ? item.value(u"unit_cost")
                    : item.value(u"effective_unit_cost") } };
        if (item.contains(u"unit"))
            line.insert("unit", item.value(u"unit"));
        lines.append(line);
    }
    return lines;
}

JsonList stockKitSetLines(const QJsonObject& lot, const JsonList& components)
{
    // A set without its own lines shows the composition as registered now, which changes whenever
    // the registration does.
    if (!setHasOwnLines(lot))
        return stockKitRegisteredLines(components);
    JsonList lines;
    for (const QJsonValue& value : lot.value(u"kit_components").toArray()) {
        if (value.isObject())
            lines.append(value.toObject());
    }
    return lines;
}

QString stockKitSetDetail(const QJsonObject& lot, bool registeredEmpty)
{
    const QString batch = lot.value(u"batch_number").toString().trimmed();
    const std::optional<QDate> expiry = parseServiceDate(lot.value(u"expiry_date"));
    // The closing note appears only when the lines shown are the registered ones and there are
    // some: those carry no lot or expiry of their own, so the set's stand for them.
    return joinedParts({ batch.isEmpty() ? QString() : QStringLiteral("lote ") + batch,
        expiry ? QStringLiteral("vence ") + expiry->toString(QStringLiteral("dd/MM/yyyy")) : QString(),
        lot.value(u"location").toObject().value(u"name").toString(),
        lot.value(u"physical_location").toObject().value(u"name").toString(),
        !setHasOwnLines(lot) && !registeredEmpty ? QStringLiteral("lote e validade valem para o kit inteiro")
                                                 : QString() });
}

QString stockKitUnitsLabel(qint64 thousandths)
{
    // Only exactly 1000 is singular; 0 and 500 take the plural.
    return formatStockThousandths(thousandths)
        + (thousandths == 1000 ? QStringLiteral(" unidade") : QStringLiteral(" unidades"));
}

StockKitView stockKitView(const QJsonObject& kit, const JsonList& components, const JsonList& lots)
{
    StockKitView view;
    JsonList active;
    JsonList zeroed;
    // A lot whose quantity is zero, negative or unreadable goes with the used-up ones.
    for (const QJsonObject& lot : lots)
        (kitThousandths(lot.value(u"quantity")) > 0 ? active : zeroed).append(lot);
    // Used-up sets do not prevent the empty notice, and returning here leaves them out of the
    // view.
    if (components.isEmpty() && active.isEmpty()) {
        view.empty = true;
        return view;
    }
    qint64 inSets = 0;
    QSet<QString> recorded;
    for (qsizetype index = 0; index < active.size(); ++index) {
        const QJsonObject& lot = active.at(index);
        const qint64 kits = kitThousandths(lot.value(u"quantity"));
        inSets += kits;
        StockKitBlock block { QStringLiteral("Conjunto %1: ").arg(index + 1) + stockKitUnitsLabel(kits),
            stockKitSetDetail(lot, components.isEmpty()), stockKitSetLines(lot, components), kits, lot, false };
        // Gathers the items shown by all sets with kits, to find registered components that none
        // of them contains.
        for (const QJsonObject& line : block.lines)
            recorded.insert(jsonIdAsString(line.value(u"item_id")).value_or(QString()));
        view.blocks.append(block);
    }
    // Kits in stock that no set accounts for: 5000 in stock with sets of 2000 and 1000 leaves
    // 2000. When the sets hold more than the stock the result is negative and is treated as none.
    const qint64 unregistered = kitThousandths(kit.value(u"current_quantity")) - inSets;
    // Becomes true once a registered component is missing from every set with kits. A different
    // quantity alone does not set it, nor does an item the sets have and the registration lacks.
    bool changed = false;
    for (const QJsonObject& record : components) {
        const QString id = stockItemId(record.value(u"component").toObject());
        changed = changed || !recorded.contains(id);
    }
    // Unaccounted kits take precedence for the title, and only they give the block a count. In the
    // other two cases kitThousandths stays 0, since no kit stands behind the lines. The lines come
    // from the registration and carry the ids of its records, which is why this block is
    // removable.
    if (active.isEmpty() || unregistered > 0 || changed) {
        StockKitBlock block;
        if (unregistered > 0) {
            block.title = QStringLiteral("Sem conjunto registrado: ") + stockKitUnitsLabel(unregistered);
            block.subtitle = QStringLiteral("montado antes do controle por conjunto");
            block.kitThousandths = unregistered;
        } else if (!active.isEmpty()) {
            block.title = QStringLiteral("Composição cadastrada");
            block.subtitle = QStringLiteral("vale para as próximas montagens");
        } else {
            block.title = QStringLiteral("Composição cadastrada: nenhum kit montado");
        }
        block.lines = stockKitRegisteredLines(components);
        block.removable = true;
        view.blocks.append(block);
    }
    for (const QJsonObject& lot : zeroed) {
        // A used-up set has no quantity left to count by, so its lines are counted for the total
        // that once entered.
        const qint64 entered = kitThousandths(lot.value(u"total_in"));
        view.zeroed.append(StockKitBlock { QStringLiteral("Conjunto zerado"),
            joinedParts({ stockKitSetDetail(lot, components.isEmpty()),
                QStringLiteral("teve ") + stockKitUnitsLabel(entered) }),
            stockKitSetLines(lot, components), entered, std::nullopt, false });
    }
    return view;
}

StockKitLineTexts stockKitLineTexts(const QJsonObject& line, qint64 kitThousandths, bool costsHidden)
{
    const QString unit = line.contains(u"unit") && !line.value(u"unit").isNull() ? line.value(u"unit").toString()
                                                                                 : QStringLiteral("un");
    const qint64 perKit = scaledStockInteger(parseStockDecimal(line.value(u"quantity"), 4), 4).value_or(0);
    // Thousandths × ten-thousandths, back to ten-thousandths with halves away from zero.
    const qint64 product = kitThousandths * perKit;
    // Adding 500 with the product's sign before the truncating division does the rounding. For 1,5
    // kits at 0,3333 the product is 1500 × 3333 = 4999500, plus 500 is 5000000, and the total is
    // 5000, shown as half a unit.
    const qint64 total = (product >= 0 ? product + 500 : product - 500) / 1000;
    StockKitLineTexts texts;
    texts.name = dashedText(line.value(u"name"));
    texts.perKit = formatKitAmount(perKit) + u' ' + unit;
    texts.total = formatKitAmount(total) + u' ' + unit;
    texts.batch = dashedText(line.value(u"batch_number"));
    const std::optional<QDate> expiry = parseServiceDate(line.value(u"expiry_date"));
    texts.expiry = expiry ? expiry->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
    texts.brand = dashedText(line.value(u"brand"));
    texts.supplier = dashedText(line.value(u"supplier"));
    // Leaving before the cost is read keeps costTip unset too; a tip would reveal the amount the
    // asterisks hide.
    if (costsHidden) {
        texts.cost = QStringLiteral("****");
        return texts;
    }
    const StockCostDisplay cost = stockUnitCostDisplay(line.value(u"unit_cost"));
    texts.cost = cost.shown;
    texts.costTip = cost.full;
    return texts;
}

} // namespace oravela
