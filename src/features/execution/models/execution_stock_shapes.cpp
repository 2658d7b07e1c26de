/*
 * Reshapes stock records into the keys the execution's lot and supply code reads. Lots and
 * components start as copies, so unknown fields survive, and missing keys are filled from the
 * nested records. A picked material is built from scratch and shapes its lots and components
 * through the other two functions.
 */
#include "features/execution/models/execution_stock_shapes.h"

#include <QJsonArray>

namespace oravela {

namespace {

void shapesKeep(QJsonObject& target, const char* key, const QJsonValue& value)
{
    // A key already present wins, even when it holds null; an undefined source adds nothing.
    if (!target.contains(QLatin1String(key)) && !value.isUndefined())
        target.insert(QLatin1String(key), value);
}

} // namespace

QJsonObject executionLotFromStock(const QJsonObject& lot)
{
    QJsonObject shaped = lot;
    const QJsonObject location = readMap(lot, u"location");
    shapesKeep(shaped, "is_default", lot.value(u"is_deduction_default"));
    shapesKeep(shaped, "location_name", location.value(u"name"));
    shapesKeep(shaped, "location_color", location.value(u"color"));
    // Lot selection accepts text ids only, so a numeric id would make the lot impossible to
    // choose.
    if (shaped.value(u"id").isDouble())
        shaped.insert("id", jsonIdAsString(shaped.value(u"id")).value_or(QString()));
    return shaped;
}

QJsonObject executionComponentFromStock(const QJsonObject& component)
{
    QJsonObject shaped = component;
    const QJsonObject item = readMap(component, u"component");
    shapesKeep(
        shaped, "stock_item_id", QJsonValue(jsonIdAsString(component.value(u"component_item_id")).value_or(QString())));
    shapesKeep(shaped, "item_name", item.value(u"name"));
    shapesKeep(shaped, "unit", item.value(u"unit"));
    shapesKeep(shaped, "current_stock", item.value(u"current_quantity"));
    shapesKeep(shaped, "brand", item.value(u"brand"));
    QJsonArray lots;
    for (const QJsonValue& lot : component.value(u"lots").toArray())
        lots.append(executionLotFromStock(lot.toObject()));
    // The copy still holds the raw lots, so they are overwritten here rather than kept by
    // shapesKeep.
    shaped.insert("lots", lots);
    shaped.remove(QStringLiteral("component"));
    return shaped;
}

QJsonObject executionSupplyFromStockItem(const QJsonObject& item, const JsonList& lots, const JsonList& components)
{
    const QString category = readText(item, u"category").trimmed();
    // The quantity starts at 0, and is_new makes the draft store the whole record so that the
    // material can be added again on restore.
    QJsonObject supply { { "stock_item_id", jsonIdAsString(item.value(u"id")).value_or(QString()) },
        { "item_name", item.value(u"name") }, { "unit", item.value(u"unit") },
        { "category", category.isEmpty() ? QStringLiteral("Sem categoria") : category }, { "quantity", 0 },
        { "is_new", true } };
    // Reusable items carry no current_stock, which keeps them out of the stock checks: those
    // compare numbers only.
    if (readText(item, u"usage_type") != u"reusable" && item.value(u"current_quantity").isDouble())
        supply.insert("current_stock", item.value(u"current_quantity"));
    QJsonArray shapedLots;
    for (const QJsonObject& lot : lots)
        shapedLots.append(executionLotFromStock(lot));
    QJsonArray shapedComponents;
    for (const QJsonObject& component : components)
        shapedComponents.append(executionComponentFromStock(component));
    supply.insert("lots", shapedLots);
    supply.insert("kit_components", shapedComponents);
    return supply;
}

} // namespace oravela
