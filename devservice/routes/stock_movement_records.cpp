// Stock movements that follow lots: entries into a lot or a new one, exits out of a lot, corrections by a
// lot's difference or to a new total, transfers that move a lot (or part of it), sales with their charge,
// kit assembly from the chosen lots and kit purchases, and sending stock to another unit (kept as a transfer).

#include "routes/stock_item_values.h"

#include <QJsonArray>

#include <cmath>

namespace oravela::dev {

namespace {

// Applies stock movements and shipments to another unit in the DemoStore by checking first and
// writing afterwards. For a movement, planMovement works out the item's new total and the lot's
// change without writing, assembleKit may still refuse before it takes components, and then the
// lot, the item and the history record are written in that order. Nothing rolls back, so every
// refusal has to come before the first write. Helpers that can refuse return an optional answer,
// where an empty one means carry on.
const QString lotsKey = QStringLiteral("stock_lots");

// Quantities kept to the thousandth, as the service stores them.
double stockRounded(double value) { return std::round(value * 1000.0) / 1000.0; }

// "refuse" refuses every movement, "refuse_item_id" those of one item.
std::optional<FakeAnswer> refusedByDemoSwitch(const DemoStore& store, const QString& itemId = {})
{
    // Without this record in the store nothing is refused.
    const auto refusing = store.find(QStringLiteral("stock_demo_switches"), QStringLiteral("movements"));
    // The empty check keeps a missing refuse_item_id, which reads as empty text, from matching a
    // call made without an item. Such a call answers to the general switch alone.
    const bool refused = refusing
        && (refusing->value(u"refuse").toBool()
            || (!itemId.isEmpty() && refusing->value(u"refuse_item_id").toString() == itemId));
    if (refused)
        return DevContext::unprocessable(refusing->value(u"message").toString());
    return std::nullopt;
}

QJsonObject namedRecord(const DemoStore& store, const QString& collection, const QJsonValue& id)
{
    const auto found = store.find(collection, DemoStore::idText(id));
    // An unknown or missing id gives an empty object, so callers can insert the result without
    // testing it.
    return found ? QJsonObject { { "name", found->value(u"name") } } : QJsonObject();
}

// The component lines a new set of a kit keeps: each component with the lot it was taken from (assembly),
// or with the lot, expiry and cost declared for it (purchase), as the kit's window reads them.
QJsonArray kitSetLines(const DemoStore& store, const QString& kitId, const QJsonArray& components)
{
    // Holds the quantity for one kit, not multiplied by the number of kits: five kits that use 2
    // of an item still show 2 on its line.
    QHash<QString, QJsonValue> perKit;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_kit_components"))) {
        const QJsonObject component = value.toObject();
        if (DemoStore::idText(component.value(u"kit_id")) == kitId)
            perKit.insert(DemoStore::idText(component.value(u"component_item_id")), component.value(u"quantity"));
    }
    QJsonArray lines;
    for (const QJsonValue& value : components) {
        const QJsonObject entry = value.toObject();
        const QString itemId = DemoStore::idText(entry.value(u"component_item_id"));
        const auto item = store.find(stockItemsCollection, itemId);
        // A quantity sent with the entry wins over the kit's own definition. If the item is gone,
        // the line remains with a null name and unit.
        QJsonObject line { { "item_id", itemId }, { "name", item ? item->value(u"name") : QJsonValue() },
            { "unit", item ? item->value(u"unit") : QJsonValue() },
            { "quantity", entry.contains(u"quantity") ? entry.value(u"quantity") : perKit.value(itemId) } };
        const auto lot = store.find(lotsKey, DemoStore::idText(entry.value(u"lot_id")));
        // What the entry declares comes first and the lot fills the gaps: a unit_cost of 3 in the
        // entry beats 2 on the lot. A key found in neither is left off the line.
        for (const char* key : { "batch_number", "expiry_date", "brand", "supplier", "unit_cost" }) {
            const QLatin1String name(key);
            if (entry.contains(name))
                line.insert(name, entry.value(name));
            else if (lot && lot->contains(name))
                line.insert(name, lot->value(name));
        }
        lines.append(line);
    }
    return lines;
}

// A new lot from an entry's number and the descriptive keys it brought.
QJsonObject newStockLot(DemoStore& store, const QString& itemId, const QJsonObject& movement, double quantity)
{
    QJsonObject lot { { "item_id", itemId }, { "quantity", quantity }, { "status", QStringLiteral("active") } };
    // Just these keys pass from the movement to the lot; the ones the movement lacks are left out
    // instead of being stored as null.
    for (const char* key : { "batch_number", "expiry_date", "unit_cost", "supplier", "brand", "barcode", "location_id",
             "physical_location_id", "custom_kit_contents" }) {
        if (movement.contains(QLatin1String(key)))
            lot.insert(QLatin1String(key), movement.value(QLatin1String(key)));
    }
    // Marks a lot of kits. total_in keeps the quantity the lot began with, while later movements
    // change "quantity".
    if (movement.contains(u"components")) {
        lot.insert("kit_components", kitSetLines(store, itemId, movement.value(u"components").toArray()));
        lot.insert("total_in", quantity);
    }
    lot.insert("location", namedRecord(store, QStringLiteral("stock_locations"), movement.value(u"location_id")));
    return store.create(lotsKey, lot);
}

// What planMovement decided about lots. The lot is the record as found before the change, and is
// empty when none was given or when the movement sets a new total.
struct LotChange
{
    std::optional<QJsonObject> lot;
    // Signed: negative takes out, positive adds. It stays 0 for transfers and for corrections to a
    // new total.
    double delta = 0;
};

// A kit assembled from stock takes its components out, from the chosen lots when given.
std::optional<FakeAnswer> assembleKit(DemoStore& store, const QString& kitId, const QJsonObject& movement, double kits)
{
    // Lots by component item. If an item is listed twice, the later entry replaces the earlier
    // one.
    QHash<QString, QString> chosenLots;
    for (const QJsonValue& entry : movement.value(u"components").toArray())
        chosenLots.insert(DemoStore::idText(entry.toObject().value(u"component_item_id")),
            DemoStore::idText(entry.toObject().value(u"lot_id")));
    // Gathered in full before anything is written, so a shortage in the last component leaves the
    // earlier ones untouched.
    QList<QPair<QJsonObject, double>> takes;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_kit_components"))) {
        const QJsonObject component = value.toObject();
        if (DemoStore::idText(component.value(u"kit_id")) != kitId)
            continue;
        const auto item = store.find(stockItemsCollection, DemoStore::idText(component.value(u"component_item_id")));
        // A component whose item no longer exists is passed over and does not stop the assembly.
        if (!item)
            continue;
        // Three kits that each use "0,5" need 1.5. The check below compares this with the item's
        // total, not with the chosen lot.
        const double needed = stockRounded(kits * stockRecordAmount(component.value(u"quantity")));
        if (stockRecordAmount(item->value(u"current_quantity")) < needed)
            return DevContext::unprocessable(u"Estoque insuficiente de " + item->value(u"name").toString() + u'.');
        takes.append({ *item, needed });
    }
    for (const auto& [item, needed] : takes) {
        const QString id = DemoStore::idText(item.value(u"id"));
        store.update(stockItemsCollection, id,
            { { "current_quantity", stockRounded(stockRecordAmount(item.value(u"current_quantity")) - needed) } });
        // Without a chosen lot just the item's total goes down. The lot stops at 0: one holding 2
        // when 3 are needed ends at 0, while the item still gives up 3.
        if (const auto lot = store.find(lotsKey, chosenLots.value(id)))
            store.update(lotsKey, chosenLots.value(id),
                { { "quantity", std::max(0.0, stockRounded(stockRecordAmount(lot->value(u"quantity")) - needed)) } });
    }
    return std::nullopt;
}

// The lot a transfer moves: all of it changes place, part of it becomes a lot of its own at the destination.
void transferLot(DemoStore& store, const QJsonObject& lot, const QJsonObject& movement, double quantity)
{
    // Built once because it serves both cases: as the update of a lot moved whole and as the
    // overlay on the copy of a split one.
    const QJsonObject place { { "location_id", movement.value(u"destination_location_id") },
        { "physical_location_id", movement.value(u"destination_physical_location_id") },
        { "location",
            namedRecord(store, QStringLiteral("stock_locations"), movement.value(u"destination_location_id")) } };
    const QString lotId = DemoStore::idText(lot.value(u"id"));
    // planMovement has already refused a quantity larger than the lot. Moving 4 out of 10 leaves 6
    // here and creates a lot of 4; moving all 10 keeps the same lot record and changes its place.
    const double left = stockRounded(stockRecordAmount(lot.value(u"quantity")) - quantity);
    if (left <= 0) {
        store.update(lotsKey, lotId, place);
        return;
    }
    store.update(lotsKey, lotId, { { "quantity", left } });
    QJsonObject moved = lot;
    // The copy carries over number, expiry and cost, but must not carry the id of the lot it was
    // split from.
    moved.remove(QStringLiteral("id"));
    for (auto key = place.begin(); key != place.end(); ++key)
        moved.insert(key.key(), key.value());
    moved.insert("quantity", quantity);
    store.create(lotsKey, moved);
}

// The item's new total and the lot's change for one movement; an answer when it is refused.
std::optional<FakeAnswer> planMovement(
    const DemoStore& store, const QJsonObject& item, const QJsonObject& movement, double& total, LotChange& change)
{
    const QString type = movement.value(u"type").toString();
    const double quantity = stockRecordAmount(movement.value(u"quantity"));
    const double current = stockRecordAmount(item.value(u"current_quantity"));
    change.lot = store.find(lotsKey, DemoStore::idText(movement.value(u"lot_id")));
    // Applies to every type, corrections included, even though their amounts come from
    // target_quantity or lot_delta. The sign is never sent in the quantity: the type decides it.
    if (quantity <= 0)
        return DevContext::unprocessable(QStringLiteral("Informe uma quantidade válida."));
    // Types that lower the stock. A type that is not here and is neither an adjustment nor a
    // transfer adds to it.
    static const QStringList taking { QStringLiteral("out"), QStringLiteral("loss"), QStringLiteral("expiry"),
        QStringLiteral("consumption"), QStringLiteral("sale") };
    // The counted total replaces the current one. Dropping the lot and leaving the delta at 0
    // means no lot is written for it.
    if (type == u"adjustment" && movement.contains(u"target_quantity")) {
        total = stockRounded(stockRecordAmount(movement.value(u"target_quantity")));
        change.lot.reset();
    } else if (type == u"adjustment") {
        // lot_delta carries its own sign: -2 on a total of 10 gives 8, and the same -2 is applied
        // to the lot when there is one.
        change.delta = stockRecordAmount(movement.value(u"lot_delta"));
        total = stockRounded(current + change.delta);
    } else if (type == u"transfer") {
        // A transfer changes where stock is, not how much there is, so the total stays and a lot
        // is required to say what moves.
        total = current;
        if (!change.lot)
            return DevContext::unprocessable(QStringLiteral("Escolha o lote que será transferido."));
    } else {
        change.delta = taking.contains(type) ? -quantity : quantity;
        total = stockRounded(current + change.delta);
    }
    const double lotQuantity = change.lot ? stockRecordAmount(change.lot->value(u"quantity")) : 0;
    // The lot's remainder is not rounded yet, so half a thousandth is tolerated: -0.0000001 left
    // by floating-point arithmetic passes, -0.001 is refused. The total was already rounded and is
    // compared with 0 directly.
    const bool lotShort
        = change.lot && (type == u"transfer" ? lotQuantity < quantity : lotQuantity + change.delta < -0.0005);
    if (total < 0 || lotShort)
        return DevContext::unprocessable(QStringLiteral("Quantidade indisponível em estoque."));
    return std::nullopt;
}

QJsonObject saleAnswer(const QJsonObject& item, double quantity)
{
    // Rounded to whole cents: 3 units at "12,50" give 3750. An item without a price gives 0, which
    // is answered as null, not as a charge of zero.
    const qint64 cents = std::llround(stockRecordAmount(item.value(u"sale_price")) * quantity * 100.0);
    return QJsonObject { { "plan_quantity", 0 }, { "plan_title", QJsonValue() },
        { "receivable_amount_cents", cents > 0 ? QJsonValue(cents) : QJsonValue() } };
}

} // namespace

FakeAnswer createStockMovementRecord(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    QJsonObject movement = request.json().toObject();
    const QString itemId = DemoStore::idText(movement.value(u"item_id"));
    // Tested before the item is looked up, so a switched-on refusal answers even for an unknown
    // item.
    if (const std::optional<FakeAnswer> refused = refusedByDemoSwitch(store, itemId))
        return *refused;
    const auto item = store.find(stockItemsCollection, itemId);
    if (!item)
        return DevContext::unprocessable(QStringLiteral("Item de estoque não encontrado."));
    // Both are filled in by planMovement and are meaningful only once it has returned no refusal.
    double total = 0;
    LotChange change;
    if (const std::optional<FakeAnswer> refused = planMovement(store, *item, movement, total, change))
        return *refused;
    const QString type = movement.value(u"type").toString();
    const double quantity = stockRecordAmount(movement.value(u"quantity"));
    // Assembly is the one entry that consumes components, and it can still refuse; it therefore
    // runs after the plan and ahead of the lot and item writes. A kit entry from another source
    // leaves the components alone.
    if (type == u"in" && stockRecordIsKit(*item) && movement.value(u"source").toString() == u"assemble") {
        if (const std::optional<FakeAnswer> refused = assembleKit(store, itemId, movement, quantity))
            return *refused;
    }
    QJsonObject lot = change.lot.value_or(QJsonObject());
    // At most one of these branches runs. An entry that names no existing lot opens one when it
    // brings a batch number; without that number it raises the item's total and no lot is created.
    // After a transfer, "lot" still holds the source lot, whose number and expiry go into the
    // history.
    if (type == u"transfer")
        transferLot(store, lot, movement, quantity);
    else if (change.lot)
        lot = *store.update(lotsKey, DemoStore::idText(lot.value(u"id")),
            { { "quantity", stockRounded(stockRecordAmount(lot.value(u"quantity")) + change.delta) } });
    else if (change.delta > 0 && !movement.value(u"batch_number").toString().isEmpty())
        lot = newStockLot(store, itemId, movement, quantity);
    store.update(stockItemsCollection, itemId, { { "current_quantity", total } });
    movement.insert("item_name", item->value(u"name"));
    movement.insert("created_at", store.clock().nowText());
    // "item" was read before the update above, so it still has the old quantity: an entry of 7 on
    // 10 records 10 here and 17 as the new one.
    movement.insert("previous_quantity", stockRecordAmount(item->value(u"current_quantity")));
    movement.insert("new_quantity", total);
    movement.insert("user", QJsonObject { { "id", user.value(u"id") }, { "name", user.value(u"name") } });
    movement.insert("location", namedRecord(store, QStringLiteral("stock_locations"), movement.value(u"location_id")));
    movement.insert("destination_location",
        namedRecord(store, QStringLiteral("stock_locations"), movement.value(u"destination_location_id")));
    movement.insert("physical_location",
        namedRecord(store, QStringLiteral("stock_physical_locations"), movement.value(u"physical_location_id")));
    // Empty when no lot took part, and then the history record gets no "lot" key.
    if (!lot.isEmpty())
        movement.insert("lot",
            QJsonObject {
                { "batch_number", lot.value(u"batch_number") }, { "expiry_date", lot.value(u"expiry_date") } });
    // Stored last, once lot and item are written, so the record describes a movement that was
    // applied.
    QJsonObject answer { { "movement", store.create(QStringLiteral("stock_movements"), movement) } };
    if (type == u"sale")
        answer.insert("sale", saleAnswer(*item, quantity));
    return FakeAnswer::json(answer);
}

FakeAnswer sendStockToOtherUnit(DemoStore& store, const RecordedRequest& request, const QString& itemId)
{
    // Called without the item, so a refusal set for a single item does not reach this path.
    if (const std::optional<FakeAnswer> refused = refusedByDemoSwitch(store))
        return *refused;
    const QJsonObject body = request.json().toObject();
    const auto item = store.find(stockItemsCollection, itemId);
    if (!item)
        return DevContext::notFound();
    const double quantity = stockRecordAmount(body.value(u"quantity"));
    const double left = stockRounded(stockRecordAmount(item->value(u"current_quantity")) - quantity);
    const auto lot = store.find(lotsKey, DemoStore::idText(body.value(u"lot_id")));
    // The lot is optional, but when given it must cover the quantity by itself: with 10 in stock
    // and 3 in the lot, sending 5 is refused.
    if (quantity <= 0 || left < 0 || (lot && stockRecordAmount(lot->value(u"quantity")) < quantity))
        return DevContext::unprocessable(QStringLiteral("Quantidade indisponível em estoque."));
    if (lot)
        store.update(lotsKey, DemoStore::idText(lot->value(u"id")),
            { { "quantity", stockRounded(stockRecordAmount(lot->value(u"quantity")) - quantity) } });
    // The quantity goes down here with no matching entry elsewhere; the destination appears in the
    // history record and the message.
    store.update(stockItemsCollection, itemId, { { "current_quantity", left } });
    // An unknown unit gives an empty object, and the message then falls back to "a outra clínica".
    const QJsonObject unit = namedRecord(store, QStringLiteral("units"), body.value(u"destination_unit_id"));
    // Kept as a transfer of the item's history, to the clinic it went to.
    QJsonObject movement { { "item_id", itemId }, { "item_name", item->value(u"name") },
        { "type", QStringLiteral("transfer") }, { "quantity", quantity }, { "reason", body.value(u"reason") },
        { "destination_unit_id", body.value(u"destination_unit_id") }, { "destination_unit", unit },
        { "created_at", store.clock().nowText() },
        { "previous_quantity", stockRecordAmount(item->value(u"current_quantity")) }, { "new_quantity", left } };
    // The number and expiry are copied into the record, so the history does not depend on the
    // lot's later state.
    if (lot) {
        movement.insert("lot_id", lot->value(u"id"));
        movement.insert("lot",
            QJsonObject {
                { "batch_number", lot->value(u"batch_number") }, { "expiry_date", lot->value(u"expiry_date") } });
    }
    store.create(QStringLiteral("stock_movements"), movement);
    return FakeAnswer::json(QJsonObject { { "message",
        QString(u"Enviado para " + unit.value(u"name").toString(QStringLiteral("a outra clínica")) + u'.') } });
}

} // namespace oravela::dev
