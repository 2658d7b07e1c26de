/*
 * Reads supply records, lays a plan's quantities over a procedure's list, and writes the edited
 * list as payload rows. Items are matched by stock item id, and the current list keeps its order
 * with additions at the end. A removal shows only by comparing the edited list with the loaded
 * one, so the payload needs both. The other helpers format and bound quantities and number
 * repeated labels.
 */
#include "features/appointment_form/money/models/supply_composition.h"

#include <QHash>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace oravela {

SupplyEntry supplyEntryFromJson(const QJsonObject& record)
{
    SupplyEntry entry;
    entry.stockItemId = jsonIdAsString(record.value("stock_item_id")).value_or(QString());
    entry.itemName = readText(record, u"item_name", readText(record, u"name"));
    entry.unit = readText(record, u"unit");
    entry.quantity = readDouble(record, u"quantity");
    return entry;
}

SupplyList supplyEntriesFromJson(const JsonList& records)
{
    SupplyList entries;
    for (const QJsonObject& record : records)
        entries.append(supplyEntryFromJson(record));
    return entries;
}

SupplyList mergePlanNextComposition(const SupplyList& current, const SupplyList& plan)
{
    QHash<QString, double> planned;
    // If the plan lists an item twice, the last quantity is the one applied to a row of the
    // current list.
    for (const SupplyEntry& entry : plan)
        planned.insert(entry.stockItemId, entry.quantity);
    SupplyList merged;
    QSet<QString> present;
    for (SupplyEntry entry : current) {
        present.insert(entry.stockItemId);
        const auto found = planned.constFind(entry.stockItemId);
        if (found == planned.constEnd()) {
            merged.append(entry);
            continue;
        }
        // A planned 0 drops a row with a quantity but keeps one already at 0. Gauze 2, serum 1 and
        // tape 0 against a plan of gauze 3, serum 0 and tape 0 give gauze 3 and tape 0.
        if (*found > 0 || entry.quantity == 0) {
            entry.quantity = *found;
            merged.append(entry);
        }
    }
    for (const SupplyEntry& entry : plan) {
        if (!present.contains(entry.stockItemId) && entry.quantity > 0)
            merged.append(entry);
    }
    return merged;
}

QString formatSupplyQuantity(double quantity)
{
    // Infinity equals its own truncation, so the finite check is what keeps it away from the
    // integer cast.
    if (std::isfinite(quantity) && quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    // The locale groups thousands with a dot, which is taken out: 1234.5 becomes "1234,50".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(quantity, 'f', 2).remove(QChar(u'.'));
}

double clampSupplyQuantity(double quantity)
{
    // Clamping alone would let a NaN through. Infinity also becomes 0, not 9999.
    return std::isfinite(quantity) ? std::clamp(quantity, 0.0, 9999.0) : 0.0;
}

QStringList compositionTabLabels(const QStringList& labels)
{
    // Counted in a pass of its own, because the first of several equal labels must already get its
    // number.
    QHash<QString, int> counts;
    for (const QString& label : labels)
        ++counts[label];
    QHash<QString, int> running;
    QStringList numbered;
    for (const QString& label : labels)
        numbered.append(counts.value(label) > 1 ? QStringLiteral("%1 %2").arg(label).arg(++running[label]) : label);
    return numbered;
}

QJsonArray appointmentSuppliesPayload(const SupplyList& current, const SupplyList& base)
{
    const auto row = [](const SupplyEntry& entry, double quantity) {
        return QJsonObject { { "stock_item_id", entry.stockItemId }, { "item_name", entry.itemName },
            { "unit", entry.unit }, { "quantity", quantity } };
    };
    QJsonArray rows;
    QSet<QString> used;
    for (const SupplyEntry& entry : current) {
        rows.append(row(entry, entry.quantity));
        used.insert(entry.stockItemId);
    }
    for (const SupplyEntry& entry : base) {
        // With gauze 2 and serum 1 loaded and only gauze 3 left, the rows are gauze 3 and serum 0.
        // A loaded row without a stock id cannot be matched, so its removal adds no zero row.
        if (!entry.stockItemId.isEmpty() && !used.contains(entry.stockItemId))
            rows.append(row(entry, 0));
    }
    return rows;
}

} // namespace oravela
