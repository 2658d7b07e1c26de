// Stock: photos, purchase marks, sending to a unit and the lots of an item, movements (stock_movement_records),
// deletion requests, reports computed from
// the items, and the assistant's canned answers.

#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"
#include "routes/stock_item_values.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace oravela::dev {

namespace {

// Bound by reference, so the code below shares one key for the items collection instead of
// spelling the name again.
const QString& itemsKey = stockItemsCollection;

// Reads the "{id}" part of the matched path. Which record it names depends on the route: an item,
// a deletion request, a stock, a physical place or a template.
QString stockRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Scans the whole collection and compares ids as text, so a field stored as the number 7 still
// matches the path text "7". The result is an array of its own, in store order, which lets callers
// update or remove the same records while they loop over it.
QJsonArray stockRecordsWhere(const DemoStore& store, const QString& collection, const QString& field, const QString& id)
{
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (DemoStore::idText(record.toObject().value(field)) == id)
            kept.append(record);
    }
    return kept;
}

// The stock and the physical place of a lot, named as the service joins them from their ids (none without one).
QJsonObject stockLotWithPlaces(const DemoStore& store, QJsonObject lot)
{
    // Turns an id into a small object holding just the name, or into null when no record has that
    // id. The explicit return type is what lets both outcomes leave the lambda as one QJsonValue.
    const auto named = [&store](const QString& collection, const QJsonValue& id) -> QJsonValue {
        const auto found = store.find(collection, DemoStore::idText(id));
        return found ? QJsonValue(QJsonObject { { "name", found->value(u"name") } }) : QJsonValue();
    };
    // The lot was taken by value, so these two fields exist in the answer alone and are not
    // written back to the stored lot.
    lot.insert("location", named(QStringLiteral("stock_locations"), lot.value(u"location_id")));
    lot.insert(
        "physical_location", named(QStringLiteral("stock_physical_locations"), lot.value(u"physical_location_id")));
    return lot;
}

// Photo, purchase marks, sending to a unit and lots. The handlers capture the store by reference
// and run long after this function has returned, so the store must outlive the routes registered
// here.
void registerStockItemActionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString items = QStringLiteral("/v1/stock/items");
    // The request's content is not read: the photo address is built from the item id alone, so
    // item 7 gets a name ending in "7.jpg" and a second upload leaves the same address.
    context.onAuthed("POST", items + "/{id}/photo", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto item = store.update(itemsKey, stockRouteId(r),
            { { "photo_url", QString(u"https://arquivos.exemplo/estoque/" + stockRouteId(r) + u".jpg") } });
        return item ? FakeAnswer::json(QJsonObject { { "item", *item } }) : DevContext::notFound();
    });
    context.onAuthed("POST", items + "/requested", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        // Marking writes the store clock's current time and unmarking writes null. A missing
        // "requested" reads as false and so unmarks. Results of the single updates are not
        // checked, so the message is the same whichever ids were found.
        for (const QJsonValue& id : body.value(u"item_ids").toArray())
            store.update(itemsKey, DemoStore::idText(id),
                { { "requested_at",
                    body.value(u"requested").toBool() ? QJsonValue(store.clock().nowText()) : QJsonValue() } });
        return FakeAnswer::json(QJsonObject { { "message",
            body.value(u"requested").toBool() ? QStringLiteral("Itens marcados para compra.")
                                              : QStringLiteral("Marcações removidas.") } });
    });
    context.onAuthed("POST", items + "/{id}/send-to-unit", [&store](const RecordedRequest& r, const QJsonObject&) {
        return sendStockToOtherUnit(store, r, stockRouteId(r));
    });
    context.onAuthed("GET", items + "/{id}/lots", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Only the exact text "1" switches these options on; an absent parameter or another value
        // leaves them off.
        const bool pending = r.queryValue(QStringLiteral("include_pending")) == u"1";
        // For a deduction only the lots that still hold units, each saying whether it is the item's default.
        const bool deduction = r.queryValue(QStringLiteral("for_deduction")) == u"1";
        QJsonArray lots;
        for (const QJsonValue& value :
            stockRecordsWhere(store, QStringLiteral("stock_lots"), "item_id", stockRouteId(r))) {
            QJsonObject lot = stockLotWithPlaces(store, value.toObject());
            // Pending lots are left out unless asked for. This test comes before the deduction
            // one, so a deduction request that also includes pending lots can list them, provided
            // they hold units.
            if (!pending && lot.value(u"status").toString() == u"pending")
                continue;
            if (deduction) {
                if (lot.value(u"quantity").toDouble() <= 0)
                    continue;
                // The stored flag is named "is_deduction_default"; it is repeated as "is_default"
                // just for deduction requests. A lot without the flag gets false rather than no
                // field.
                lot.insert(QStringLiteral("is_default"), lot.value(u"is_deduction_default").toBool());
            }
            lots.append(lot);
        }
        return FakeAnswer::json(QJsonObject { { "lots", lots } });
    });
    // The record is picked by the "{lot}" part of the path, and the body is handed over whole as
    // the set of changes.
    context.onAuthed("PUT", items + "/{id}/lots/{lot}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto lot
            = store.update(QStringLiteral("stock_lots"), r.params.value(QStringLiteral("lot")), r.json().toObject());
        return lot ? FakeAnswer::json(QJsonObject { { "lot", *lot } }) : DevContext::notFound();
    });
}

// Who may delete at once: the permission when the user has a list, else the owner and admin roles.
bool stockUserDeletes(const QJsonObject& user)
{
    if (user.value(u"permissions").isArray())
        return user.value(u"permissions").toArray().contains(QStringLiteral("stock.delete"));
    const QString role = user.value(u"role").toString();
    return role == u"owner" || role == u"admin";
}

// Removes the chosen lots (taking their quantity out of the item), or the whole item with its lots.
void executeStockDeletion(DemoStore& store, const QString& itemId, const QJsonArray& lotIds)
{
    const QString lots = QStringLiteral("stock_lots");
    // The loop runs over a separate array of matches, so removing lots from the store inside it
    // does not disturb the iteration.
    for (const QJsonValue& value : stockRecordsWhere(store, lots, "item_id", itemId)) {
        const QJsonObject lot = value.toObject();
        const QString lotId = DemoStore::idText(lot.value(u"id"));
        // Lot ids are compared as JSON strings, so the entries of "lot_ids" have to be strings to
        // match.
        if (!lotIds.isEmpty() && !lotIds.contains(lotId))
            continue;
        store.remove(lots, lotId);
        // The item is read again for each lot so that the subtractions add up: with 10 in stock,
        // removing lots of 4 and 3 writes 6 and then 3. A copy read once before the loop would end
        // at 7. The step is skipped for a whole item, which is about to be removed anyway.
        if (const auto item = store.find(itemsKey, itemId); item && !lotIds.isEmpty())
            store.update(itemsKey, itemId,
                { { "current_quantity",
                    std::max(0.0,
                        stockRecordAmount(item->value(u"current_quantity"))
                            - stockRecordAmount(lot.value(u"quantity"))) } });
    }
    // The item goes last, after its lots, so no lot of it is left behind pointing at a missing
    // item.
    if (lotIds.isEmpty())
        store.remove(itemsKey, itemId);
}

// A deletion request: carried out at once for a user who may delete, else left pending for the owners,
// with the item (or its chosen lots) frozen until then.
FakeAnswer requestStockDeletion(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    const auto item = store.find(itemsKey, stockRouteId(r));
    if (!item)
        return DevContext::notFound();
    QJsonObject request = r.json().toObject();
    // A reason made only of spaces counts as missing. The check stands before any write, so a
    // refused request changes nothing.
    if (request.value(u"reason").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o motivo da exclusão."));
    const QJsonArray lotIds = request.value(u"lot_ids").toArray();
    // These fields are inserted over the client's body, so values it sent under the same names are
    // replaced. The item's name is copied in because the request can outlive the item.
    request.insert("item_id", stockRouteId(r));
    request.insert("item_name", item->value(u"name"));
    request.insert("scope", lotIds.isEmpty() ? QStringLiteral("item") : QStringLiteral("lots"));
    request.insert("requested_by", user.value(u"name"));
    if (stockUserDeletes(user)) {
        request.insert("status", QStringLiteral("approved"));
        // The deletion runs before the request is recorded; the name and scope were already taken
        // from the item, so the record is complete even when the item no longer exists.
        executeStockDeletion(store, stockRouteId(r), lotIds);
        return FakeAnswer::json(QJsonObject {
            { "executed", true }, { "request", store.create(QStringLiteral("stock_deletion_requests"), request) } });
    }
    request.insert("status", QStringLiteral("pending"));
    const QJsonObject created = store.create(QStringLiteral("stock_deletion_requests"), request);
    // The item carries the created request itself, not a bare flag, so whoever reads the item also
    // sees who asked and why. The approve and deny routes set this field back to null.
    store.update(itemsKey, stockRouteId(r), { { "pending_deletion", created } });
    return FakeAnswer::json(QJsonObject {
        { "executed", false }, { "approvers", QJsonArray { QStringLiteral("Gerência") } }, { "request", created } });
}

// The movement history under its filters, in the order recorded, with the items the other filters leave as the item
// filter's options. Days are the clinic's (three hours behind UTC).
FakeAnswer stockMovementHistory(const DemoStore& store, const RecordedRequest& r)
{
    const QStringList itemIds = r.queryValues(QStringLiteral("item_ids[]"));
    const QString category = r.queryValue(QStringLiteral("category"));
    // A missing or unreadable date gives an invalid QDate, which the test below treats as no limit
    // on that side.
    const QDate from = QDate::fromString(r.queryValue(QStringLiteral("date_from")), Qt::ISODate);
    const QDate to = QDate::fromString(r.queryValue(QStringLiteral("date_to")), Qt::ISODate);
    // An empty or absent parameter lets every movement through; otherwise the value's text must
    // equal the one asked for. Going through text lets one helper serve ids and the "type" word
    // alike.
    const auto same = [&r](const char* key, const QJsonValue& value) {
        const QString asked = r.queryValue(QLatin1String(key));
        return asked.isEmpty() || DemoStore::idText(value) == asked;
    };
    QJsonArray movements;
    QJsonArray options;
    QSet<QString> offered;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_movements"))) {
        const QJsonObject movement = value.toObject();
        const QString itemId = DemoStore::idText(movement.value(u"item_id"));
        const auto item = store.find(itemsKey, itemId);
        // The time is brought to UTC before the three hours are taken off, so stamps with another
        // offset land on the right day too. A movement at 01:30 UTC on 2 January becomes 22:30 on
        // 1 January and is filtered as 1 January.
        const QDate day = QDateTime::fromString(movement.value(u"created_at").toString(), Qt::ISODate)
                              .toUTC()
                              .addSecs(-3 * 3600)
                              .date();
        // All conditions must hold, and both date limits are inclusive. The category is read from
        // the item as it is now, not from the movement, so once an item is deleted its movements
        // drop out as soon as a category is chosen.
        const bool kept = same("item_id", movement.value(u"item_id")) && same("type", movement.value(u"type"))
            && same("patient_id", movement.value(u"patient_id"))
            && same("user_id", movement.value(u"user").toObject().value(u"id"))
            && same("location_id", movement.value(u"location_id"))
            && same("physical_location_id", movement.value(u"physical_location_id"))
            && (category.isEmpty() || (item && item->value(u"category").toString() == category))
            && (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
        if (!kept)
            continue;
        // Done before the item list is applied, so choosing one item does not empty the picker of
        // the others. Each item is offered once, under the name held by its first kept movement.
        if (!offered.contains(itemId)) {
            offered.insert(itemId);
            options.append(QJsonObject { { "id", itemId }, { "name", movement.value(u"item_name") } });
        }
        if (itemIds.isEmpty() || itemIds.contains(itemId))
            movements.append(movement);
    }
    return FakeAnswer::json(QJsonObject { { "movements", movements }, { "item_options", options } });
}

// Movements, the two steps of a deletion (request, then approve or deny) and the removal of
// physical places.
void registerStockFlowRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/stock/movements"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            return createStockMovementRecord(store, r, user);
        });
    context.overAuthed("GET", QStringLiteral("/v1/stock/movements"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return stockMovementHistory(store, r); });
    context.onAuthed(
        "GET", QStringLiteral("/v1/stock/movements/pdf"), [](const RecordedRequest& r, const QJsonObject&) {
            return pdfAnswer(u"Movimentações de estoque - " + r.queryValue(QStringLiteral("view")));
        });
    context.onAuthed("POST", QStringLiteral("/v1/stock/items/{id}/deletion-requests"),
        [&store](const RecordedRequest& r, const QJsonObject& user) { return requestStockDeletion(store, r, user); });
    // Registers one route per decision. The word is captured by value because the loop variable is
    // gone by the time a request arrives; a reference to it would dangle.
    for (const QString& decision : { QStringLiteral("approve"), QStringLiteral("deny") }) {
        context.onAuthed("POST", "/v1/stock/deletion-requests/{id}/" + decision,
            [&store, decision](const RecordedRequest& r, const QJsonObject&) {
                const auto request = store.update(QStringLiteral("stock_deletion_requests"), stockRouteId(r),
                    { { "status", decision == u"approve" ? QStringLiteral("approved") : QStringLiteral("denied") } });
                // An unknown request leaves the id empty; the steps below are each guarded by the
                // request, so nothing is touched and the answer is not found.
                const QString itemId = request ? DemoStore::idText(request->value(u"item_id")) : QString();
                // The pending mark is lifted for both decisions, and before the deletion, since a
                // whole-item approval removes the item. The lookup skips an item that is already
                // gone.
                if (request && store.find(itemsKey, itemId))
                    store.update(itemsKey, itemId, { { "pending_deletion", QJsonValue() } });
                // The lots come from the stored request, so what gets deleted is the choice made
                // when it was filed, not something sent with the approval.
                if (request && decision == u"approve")
                    executeStockDeletion(store, itemId, request->value(u"lot_ids").toArray());
                return request ? FakeAnswer::empty() : DevContext::notFound();
            });
    }
    context.onAuthed("DELETE", QStringLiteral("/v1/stock/physical-locations/{id}"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString into = r.json().toObject().value(u"merge_into").toString();
            // Items are moved off the place before it is removed, so none keeps the id of a
            // deleted one. With "merge_into" they take the new place; without it their place
            // becomes null.
            for (const QJsonValue& item : stockRecordsWhere(store, itemsKey, "physical_location_id", stockRouteId(r)))
                store.update(itemsKey, DemoStore::idText(item.toObject().value(u"id")),
                    { { "physical_location_id", into.isEmpty() ? QJsonValue() : QJsonValue(into) } });
            return store.remove(QStringLiteral("stock_physical_locations"), stockRouteId(r)) ? FakeAnswer::empty()
                                                                                             : DevContext::notFound();
        });
}

// Stocks: one default at most (a new or changed default clears the others), and the responsible's name
// written beside the id as the service does.
void registerStockLocationRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString key = QStringLiteral("stock_locations");
    // Acts only when the saved record has a literal true, so saving a stock that is not the
    // default leaves the current one alone. It needs the record as stored, with its id, to spare
    // that record while clearing the others; hence both routes call it after saving.
    const auto keepOneDefault = [&store, key](const QJsonObject& saved) {
        if (saved.value(u"is_default") != QJsonValue(true))
            return;
        for (const QJsonValue& other : store.all(key)) {
            const QString id = DemoStore::idText(other.toObject().value(u"id"));
            if (id != DemoStore::idText(saved.value(u"id")) && other.toObject().value(u"is_default").toBool())
                store.update(key, id, { { "is_default", false } });
        }
    };
    const auto withResponsibleName = [&store](QJsonObject fields) {
        // An update that does not mention the responsible must not touch the stored name, so the
        // fields pass through unchanged.
        if (!fields.contains(u"responsible_user_id"))
            return fields;
        const QString userId = DemoStore::idText(fields.value(u"responsible_user_id"));
        const auto member = userId.isEmpty() ? std::nullopt : store.find(QStringLiteral("members"), userId);
        // The name is written even when no member is found: clearing the responsible, or giving an
        // unknown id, sets it to null instead of leaving the previous person's name beside the new
        // id.
        fields.insert("responsible_user_name", member ? member->value(u"name") : QJsonValue());
        return fields;
    };
    context.onAuthed("POST", QStringLiteral("/v1/stock/locations"),
        [&store, key, keepOneDefault, withResponsibleName](const RecordedRequest& r, const QJsonObject& session) {
            QJsonObject fields = withResponsibleName(r.json().toObject());
            // The session's unit is used only when the field is absent; a "unit_id" sent as null
            // is kept as null.
            if (!fields.contains(u"unit_id"))
                fields.insert("unit_id", session.value(u"current_unit_id"));
            const QJsonObject created = store.create(key, fields);
            keepOneDefault(created);
            return FakeAnswer::json(QJsonObject { { "location", created } }, 201);
        });
    context.onAuthed("PUT", QStringLiteral("/v1/stock/locations/{id}"),
        [&store, key, keepOneDefault, withResponsibleName](const RecordedRequest& r, const QJsonObject&) {
            const auto updated = store.update(key, stockRouteId(r), withResponsibleName(r.json().toObject()));
            if (!updated)
                return DevContext::notFound();
            keepOneDefault(*updated);
            return FakeAnswer::json(QJsonObject { { "location", *updated } });
        });
}

// The warning rules; "fail_reads" of the "alert_rules" record of stock_demo_switches makes the read fail.
void registerStockAlertRuleRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/stock/alert-rules"), [&store](const RecordedRequest&, const QJsonObject&) {
            const auto failing = store.find(QStringLiteral("stock_demo_switches"), QStringLiteral("alert_rules"));
            if (failing && failing->value(u"fail_reads").toBool())
                return FakeAnswer::json(QJsonObject { { "message", "Falha ao ler os avisos." } }, 500);
            const QJsonArray rules = store.all(QStringLiteral("stock_alert_rules"));
            // The answer holds a single rule, the first in the collection, or null when there is
            // none.
            return FakeAnswer::json(QJsonObject { { "rule", rules.isEmpty() ? QJsonValue() : rules.first() } });
        });
}

// The entries and exits of one item between two days, with the weekly usage they make.
QJsonObject withStockReportPeriod(const DemoStore& store, QJsonObject item, QDate start, QDate end, int days)
{
    double in = 0;
    double out = 0;
    for (const QJsonValue& value :
        stockRecordsWhere(store, QStringLiteral("stock_movements"), "item_id", DemoStore::idText(item.value(u"id")))) {
        const QJsonObject movement = value.toObject();
        const QDate day = QDateTime::fromString(movement.value(u"created_at").toString(), Qt::ISODate).date();
        // Both end days count. Movements whose date cannot be read are left out of the sums.
        if (!day.isValid() || day < start || day > end)
            continue;
        const double quantity = stockRecordAmount(movement.value(u"quantity"));
        (movement.value(u"type").toString() == u"in" ? in : out) += quantity;
    }
    // Weekly usage is exits per day times seven, rounded to three decimals: 10 units out over 30
    // days is 2.3333 a week, sent as 2.333.
    QJsonObject period { { "in_quantity", in }, { "out_quantity", out },
        { "weekly_usage", std::round(out / days * 7 * 1000) / 1000 } };
    // The average is the item's present unit cost, not one worked out from the movements, and is
    // left out when that cost is not a number.
    if (item.value(u"unit_cost").isDouble())
        period.insert("avg_unit_cost", item.value(u"unit_cost"));
    item.insert("period", period);
    item.insert("status_label", item.value(u"quantity_tag").toObject().value(u"label"));
    item.insert("effective_unit_cost", item.value(u"unit_cost"));
    if (item.contains(u"first_expiry"))
        item.insert("nearest_expiry", item.value(u"first_expiry"));
    return item;
}

// A template as saved: the categories it names, and how many activities of them now receive it.
FakeAnswer saveStockTemplate(DemoStore& store, const RecordedRequest& request, const std::optional<QString>& id)
{
    QJsonObject body = request.json().toObject();
    if (body.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome do modelo."));
    QStringList chosen;
    for (const QJsonValue& value : body.value(u"category_ids").toArray())
        chosen.append(DemoStore::idText(value));
    QJsonArray names;
    // Two lists are kept apart: "chosen" is what the user ticked and gives the names, while
    // "reached" also takes in the children of chosen parents and gives the count. Testing against
    // "reached" for names would list children nobody picked.
    QStringList reached = chosen;
    for (const QJsonValue& value : store.all(QStringLiteral("procedure_categories"))) {
        const QJsonObject category = value.toObject();
        const bool parentChosen = chosen.contains(DemoStore::idText(category.value(u"id")));
        if (parentChosen)
            names.append(category.value(u"name"));
        for (const QJsonValue& child : category.value(u"children").toArray()) {
            const QString childId = DemoStore::idText(child.toObject().value(u"id"));
            // A chosen child is named with its parent, as in "Parent › Child". When both are
            // chosen, both entries appear.
            if (chosen.contains(childId))
                names.append(QString(category.value(u"name").toString() + QStringLiteral(" › ")
                    + child.toObject().value(u"name").toString()));
            if (parentChosen)
                reached.append(childId);
        }
    }
    QJsonArray items;
    for (const QJsonValue& value : body.value(u"items").toArray()) {
        QJsonObject item = value.toObject();
        // For a known stock item the stored name and unit replace those sent; an entry with an
        // unknown id keeps what the client wrote.
        if (const auto known = store.find(itemsKey, DemoStore::idText(item.value(u"stock_item_id")))) {
            item.insert("name", known->value(u"name"));
            item.insert("unit", known->value(u"unit"));
        }
        items.append(item);
    }
    body.insert("items", items);
    body.insert("category_names", names);
    const QString key = QStringLiteral("stock_templates");
    // The update runs only when there is an id, and its empty result means no such template, so
    // the function leaves before counting.
    if (id && !store.update(key, *id, body))
        return DevContext::notFound();
    if (!id)
        store.create(key, body);
    int affected = 0;
    // Each procedure adds at most one, because this is a membership test; a child id that sits
    // twice in "reached", chosen itself and through its parent, does not inflate the count.
    for (const QJsonValue& procedure : store.all(QStringLiteral("procedures")))
        affected += reached.contains(DemoStore::idText(procedure.toObject().value(u"category_id"))) ? 1 : 0;
    return FakeAnswer::json(QJsonObject { { "affected_procedures", affected } }, id ? 200 : 201);
}

// Template saving and the three reports. The summary and item reports take their items from
// stockItemsMatching with the same request, so equal filters give equal sets of items.
void registerStockReportRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/stock/templates"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return saveStockTemplate(store, r, std::nullopt); });
    context.onAuthed(
        "PUT", QStringLiteral("/v1/stock/templates/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return saveStockTemplate(store, r, stockRouteId(r));
        });
    const QString reports = QStringLiteral("/v1/stock/reports/");
    context.onAuthed("GET", reports + "summary", [&store](const RecordedRequest& r, const QJsonObject&) {
        double value = 0;
        int expiring = 0;
        int expired = 0;
        const QJsonArray items = stockItemsMatching(store, r);
        for (const QJsonValue& entry : items) {
            const QJsonObject item = entry.toObject();
            value += item.value(u"total_value").toDouble();
            const QString expiry = item.value(u"expiry_tag").toObject().value(u"key").toString();
            // The two counts cannot overlap: the key "expired" does not start with "expiring". The
            // prefix test gathers all keys that begin that way into one figure.
            expired += expiry == u"expired" ? 1 : 0;
            expiring += expiry.startsWith(u"expiring") ? 1 : 0;
        }
        return FakeAnswer::json(QJsonObject { { "total_items", items.size() }, { "total_value", value },
            { "expiring_count", expiring }, { "expired_count", expired }, { "costs_hidden", false } });
    });
    context.onAuthed("GET", reports + "items", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QDate today = store.clock().today();
        QDate start = QDate::fromString(r.queryValue(QStringLiteral("start_date")), Qt::ISODate);
        QDate end = QDate::fromString(r.queryValue(QStringLiteral("end_date")), Qt::ISODate);
        // The end is settled first because the default start depends on it: with no dates the
        // period runs from 30 days ago to today, and with only an end it starts 30 days before
        // that end.
        end = end.isValid() ? end : today;
        start = start.isValid() ? start : end.addDays(-30);
        // A start equal to the end gives 0 days and a start after it a negative number; both
        // become 1, which keeps the weekly usage from dividing by zero. In the reversed case no
        // movement falls in the period, so the totals are 0.
        const int days = int(std::max<qint64>(1, start.daysTo(end)));
        QJsonArray items;
        for (const QJsonValue& item : stockItemsMatching(store, r))
            items.append(withStockReportPeriod(store, item.toObject(), start, end, days));
        return FakeAnswer::json(QJsonObject { { "items", items }, { "period_days", days } });
    });
    // The PDF names the filters it was asked for, so a reader sees which report it is.
    context.onAuthed("GET", reports + "pdf", [](const RecordedRequest& r, const QJsonObject&) {
        // Values are joined as sent, and empty filters are skipped so no stray separator appears.
        // A location therefore shows as its id, not its name.
        QString line = QStringLiteral("Relatório de estoque");
        for (const QString& key : { QStringLiteral("category"), QStringLiteral("location_id") }) {
            const QString value = r.queryValue(key);
            if (!value.isEmpty())
                line += QStringLiteral(" · ") + value;
        }
        return pdfAnswer(line);
    });
}

// The findings of the demo stock: one of each severity, two with a table.
QJsonArray stockDemoInsights()
{
    // Column key to heading; the rows below use the same keys. QJsonObject keeps its keys sorted,
    // so a client walking this object meets them alphabetically: item, lote, validade.
    const QJsonObject lots { { "item", QStringLiteral("Item") }, { "lote", QStringLiteral("Lote") },
        { "validade", QStringLiteral("Validade") } };
    const QJsonObject levels { { "item", QStringLiteral("Item") }, { "maximo", QStringLiteral("Máximo sugerido") },
        { "minimo", QStringLiteral("Mínimo sugerido") } };
    return QJsonArray {
        QJsonObject { { "severity", "critical" }, { "title", QStringLiteral("Falta prevista em 7 dias") },
            { "message", QStringLiteral("Agulha gengival curta e máscara tripla não duram a próxima semana.") } },
        QJsonObject { { "severity", "warning" }, { "title", QStringLiteral("Lotes perto do vencimento") },
            { "message", QStringLiteral("Use estes lotes primeiro.") }, { "columns", lots },
            { "rows",
                QJsonArray { QJsonObject { { "item", QStringLiteral("Lidocaína 2%") }, { "lote", "L-2291" },
                                 { "validade", "15/01" } },
                    QJsonObject { { "item", QStringLiteral("Resina A2") }, { "lote", QJsonValue() },
                        { "validade", "30/01" } } } } },
        QJsonObject { { "severity", "ok" }, { "title", QStringLiteral("Mínimos e máximos") },
            { "message", QStringLiteral("Sugestão pelo consumo das últimas semanas.") }, { "columns", levels },
            { "rows",
                QJsonArray { QJsonObject {
                    { "item", QStringLiteral("Luva nitrílica M") }, { "minimo", 4 }, { "maximo", 12 } } } } }
    };
}

// An answer in Markdown with a raw tag and a picture, which the client must neither run nor fetch.
QString stockDemoAnswer()
{
    return QStringLiteral("## Reposição\n\nCom base no estoque atual, **priorize** os itens abaixo do mínimo:\n\n"
                          "- Agulha gengival curta\n- Máscara tripla\n\n<b>sem HTML</b> "
                          "![grafico](https://example.com/grafico.png) "
                          "[Ver estoque](https://example.com/estoque)");
}

// Findings, questions and the invoice scan. Their switches are looked up on each request, so
// changing a switch record takes effect without registering the routes again.
void registerStockAssistantRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/stock/ai/insights"), [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "insights", stockDemoInsights() } });
    });
    // "fail_ask" of the "assistant" record of stock_demo_switches makes questions fail with its message.
    context.onAuthed(
        "POST", QStringLiteral("/v1/stock/ai/ask"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto failing = store.find(QStringLiteral("stock_demo_switches"), QStringLiteral("assistant"));
            if (failing && failing->value(u"fail_ask").toBool())
                return FakeAnswer::json(QJsonObject { { "message", failing->value(u"message") } }, 503);
            const QJsonObject body = r.json().toObject();
            // One question makes two messages, the user's and the canned reply, which is the same
            // whatever was asked.
            const QJsonArray messages { QJsonObject { { "role", "user" }, { "content", body.value(u"question") } },
                QJsonObject { { "role", "assistant" }, { "content", stockDemoAnswer() } } };
            const QString id = body.value(u"conversation_id").toString();
            // An id that matches no conversation is treated like no id: a new conversation is
            // started, and the client has to go on with the id in the answer.
            const auto existing
                = id.isEmpty() ? std::nullopt : store.find(QStringLiteral("stock_ai_conversations"), id);
            // The update replaces the whole "messages" field, so the earlier messages are copied
            // first and the new pair added after them; sending the pair alone would lose the
            // history.
            QJsonArray all = existing ? existing->value(u"messages").toArray() : QJsonArray();
            for (const QJsonValue& message : messages)
                all.append(message);
            const QJsonObject changes { { "messages", all }, { "last_message_at", store.clock().nowText() } };
            // The title is the first question and is set only on creation. Later questions use the
            // changes without it, so the conversation keeps its title.
            QJsonObject created = changes;
            created.insert(QStringLiteral("title"), body.value(u"question"));
            // Dereferencing the update's result without a check relies on the lookup just above
            // having found this same id.
            const QJsonObject conversation = existing
                ? *store.update(QStringLiteral("stock_ai_conversations"), id, changes)
                : store.create(QStringLiteral("stock_ai_conversations"), created);
            return FakeAnswer::json(QJsonObject { { "conversation_id", conversation.value(u"id") },
                { "reply", messages.last().toObject().value(u"content") } });
        });
    // The demo invoice for one file or several pages; "fail_scan" of the "invoice_scan" switch refuses it.
    context.onAuthed(
        "POST", QStringLiteral("/v1/stock/scan-invoice"), [&store](const RecordedRequest&, const QJsonObject&) {
            const auto failing = store.find(QStringLiteral("stock_demo_switches"), QStringLiteral("invoice_scan"));
            if (failing && failing->value(u"fail_scan").toBool())
                return DevContext::unprocessable(failing->value(u"message").toString());
            // The scan ignores what was uploaded and answers with the stored record "1"; without
            // that record "extracted" is null.
            const auto invoice = store.find(QStringLiteral("stock_demo_invoices"), QStringLiteral("1"));
            return FakeAnswer::json(
                QJsonObject { { "extracted", invoice ? invoice->value(u"extracted") : QJsonValue() } });
        });
}

} // namespace

// The stock area is loaded first, then each group adds its routes to the same context. A new group
// of stock routes has to be called from here to be reachable.
void registerStockRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("stock"));
    registerStockItemRoutes(context);
    registerStockItemActionRoutes(context);
    registerStockFlowRoutes(context);
    registerStockReportRoutes(context);
    registerStockLocationRoutes(context);
    registerStockAlertRuleRoutes(context);
    registerStockAssistantRoutes(context);
}

} // namespace oravela::dev
