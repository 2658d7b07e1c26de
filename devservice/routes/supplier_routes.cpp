// Suppliers: the list with its active filter, and what hangs on one supplier (catalogue, attachments,
// purchases), each kept apart per supplier.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

QString supplierRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QJsonArray ofSupplier(const DemoStore& store, const QString& collection, const QString& supplierId)
{
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (DemoStore::idText(record.toObject().value(u"supplier_id")) == supplierId)
            kept.append(record);
    }
    return kept;
}

// The list, create and delete of one kind of record hanging on a supplier.
void registerSupplierPart(DevContext& context, const QString& part, const QString& collection, const QString& key)
{
    DemoStore& store = context.store();
    const QString base = "/v1/suppliers/{id}/" + part;
    context.onAuthed("GET", base, [&store, collection, part](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { part, ofSupplier(store, collection, supplierRouteId(r)) } });
    });
    context.onAuthed("POST", base, [&store, collection, key](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject record = r.json().toObject();
        record.insert("supplier_id", supplierRouteId(r));
        return FakeAnswer::json(QJsonObject { { key, store.create(collection, record) } }, 201);
    });
    context.onAuthed("DELETE", base + "/{part}", [&store, collection](const RecordedRequest& r, const QJsonObject&) {
        return store.remove(collection, r.params.value(QStringLiteral("part"))) ? FakeAnswer::empty()
                                                                                : DevContext::notFound();
    });
}

} // namespace

void registerSupplierRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("suppliers"));
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/suppliers"), [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString active = r.queryValue(QStringLiteral("is_active"));
        QJsonArray kept;
        for (const QJsonValue& supplier : store.all(QStringLiteral("suppliers"))) {
            if (active.isEmpty() || supplier.toObject().value(u"is_active").toBool() == (active == u"true"))
                kept.append(supplier);
        }
        return FakeAnswer::json(QJsonObject { { "suppliers", kept } });
    });
    registerSupplierPart(
        context, QStringLiteral("attachments"), QStringLiteral("supplier_attachments"), QStringLiteral("attachment"));
    registerSupplierPart(
        context, QStringLiteral("purchases"), QStringLiteral("supplier_purchases"), QStringLiteral("purchase"));
    context.onAuthed("PUT", QStringLiteral("/v1/suppliers/{id}/purchases/{part}"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto purchase = store.update(
                QStringLiteral("supplier_purchases"), r.params.value(QStringLiteral("part")), r.json().toObject());
            return purchase ? FakeAnswer::json(QJsonObject { { "purchase", *purchase } }) : DevContext::notFound();
        });
    // The catalogue: the stock items that list the supplier among theirs.
    context.onAuthed(
        "GET", QStringLiteral("/v1/suppliers/{id}/catalog"), [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonArray items;
            for (const QJsonValue& item : store.all(QStringLiteral("stock_items"))) {
                if (item.toObject().value(u"supplier_ids").toArray().contains(supplierRouteId(r)))
                    items.append(QJsonObject { { "stock_item_id", item.toObject().value(u"id") },
                        { "name", item.toObject().value(u"name") } });
            }
            return FakeAnswer::json(QJsonObject { { "items", items } });
        });
    const auto link = [&store](const QString& itemId, const QString& supplierId, bool linked) {
        const auto item = store.find(QStringLiteral("stock_items"), itemId);
        if (!item)
            return DevContext::notFound();
        QJsonArray ids;
        for (const QJsonValue& id : item->value(u"supplier_ids").toArray()) {
            if (id.toString() != supplierId)
                ids.append(id);
        }
        if (linked)
            ids.append(supplierId);
        store.update(QStringLiteral("stock_items"), itemId, { { "supplier_ids", ids } });
        return FakeAnswer::empty();
    };
    context.onAuthed(
        "POST", QStringLiteral("/v1/suppliers/{id}/catalog"), [link](const RecordedRequest& r, const QJsonObject&) {
            return link(r.json().toObject().value(u"stock_item_id").toString(), supplierRouteId(r), true);
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/suppliers/{id}/catalog/{item}"),
        [link](const RecordedRequest& r, const QJsonObject&) {
            return link(r.params.value(QStringLiteral("item")), supplierRouteId(r), false);
        });
}

} // namespace oravela::dev
