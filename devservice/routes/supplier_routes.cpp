// Suppliers: the list with its active filter, and what hangs on one supplier (catalogue, attachments,
// purchases), each kept apart per supplier.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Answers the supplier endpoints straight from DemoStore collections, filtering them and working
// out counters and totals again at each request, so no stored figure can go stale. A purchase or
// attachment points to its supplier through supplier_id, while the catalogue link sits on the
// stock item, in its supplier_ids array. registerSupplierRoutes loads the area, then registers the
// handlers, which keep a reference to the store, so the store has to outlive them. The two kinds
// of record that hang on a supplier share one registration function.
QString supplierRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Scans the whole collection and keeps the store's order. The stored supplier_id goes through
// idText because the id it is compared with comes from the path as text. A supplier without
// records gives an empty array, not an error.
QJsonArray ofSupplier(const DemoStore& store, const QString& collection, const QString& supplierId)
{
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (DemoStore::idText(record.toObject().value(u"supplier_id")) == supplierId)
            kept.append(record);
    }
    return kept;
}

// Adds whole cents, so there is no rounding: 12000 and 3550 give 15550. A purchase without a
// numeric amount_cents counts as 0.
qint64 totalCents(const QJsonArray& purchases)
{
    qint64 total = 0;
    for (const QJsonValue& purchase : purchases)
        total += purchase.toObject().value(u"amount_cents").toInteger();
    return total;
}

// The figures the list shows of each supplier, counted from what hangs on it.
QJsonObject withCounters(const DemoStore& store, QJsonObject supplier)
{
    // The supplier came in by value, so the counters go into the answer only and the stored record
    // stays as it was.
    const QString id = DemoStore::idText(supplier.value(u"id"));
    // Kept in a variable because both the count and the total are taken from it.
    const QJsonArray purchases = ofSupplier(store, QStringLiteral("supplier_purchases"), id);
    supplier.insert("purchases_count", purchases.size());
    supplier.insert("purchases_total_cents", totalCents(purchases));
    supplier.insert("attachments_count", ofSupplier(store, QStringLiteral("supplier_attachments"), id).size());
    return supplier;
}

// An uploaded attachment carries its stored file's public part.
QJsonObject withStoredFile(const DemoStore& store, QJsonObject attachment)
{
    const QString fileId = DemoStore::idText(attachment.value(u"stored_file_id"));
    // No file id means nothing to look up, and the attachment is shown as stored.
    if (fileId.isEmpty())
        return attachment;
    // If the id no longer leads to a file, the attachment is still listed, just without
    // stored_file.
    if (const auto file = store.find(QStringLiteral("stored_files"), fileId))
        attachment.insert("stored_file",
            QJsonObject { { "id", fileId }, { "mime_type", file->value(u"mime_type") },
                { "original_name", file->value(u"original_name") } });
    return attachment;
}

// The answer of a list hanging on a supplier: purchases with their total, attachments with their files.
QJsonObject partAnswer(const DemoStore& store, const QString& part, const QJsonArray& records)
{
    // The part's name is also the key of the list in the answer: "purchases" gives purchases and
    // total_cents, and another part gives its records under its own name after withStoredFile has
    // gone over them.
    if (part == u"purchases")
        return QJsonObject { { part, records }, { "total_cents", totalCents(records) } };
    QJsonArray shown;
    for (const QJsonValue& record : records)
        shown.append(withStoredFile(store, record.toObject()));
    return QJsonObject { { part, shown } };
}

// The list, create and delete of one kind of record hanging on a supplier.
void registerSupplierPart(DevContext& context, const QString& part, const QString& collection, const QString& key)
{
    // The handlers run after this function has returned, so they hold the store by reference but
    // copy the strings, which belong to the caller's arguments.
    DemoStore& store = context.store();
    const QString base = "/v1/suppliers/{id}/" + part;
    context.onAuthed("GET", base, [&store, collection, part](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(partAnswer(store, part, ofSupplier(store, collection, supplierRouteId(r))));
    });
    context.onAuthed("POST", base, [&store, collection, key](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject record = r.json().toObject();
        // Set after the body is read, so a supplier_id or created_at sent by the client is
        // overwritten by the path's id and the store's clock.
        record.insert("supplier_id", supplierRouteId(r));
        record.insert("created_at", store.clock().nowText());
        // The created record is wrapped in the singular key, such as "purchase", while the list
        // uses the plural part name.
        return FakeAnswer::json(QJsonObject { { key, store.create(collection, record) } }, 201);
    });
    context.onAuthed("DELETE", base + "/{part}", [&store, collection](const RecordedRequest& r, const QJsonObject&) {
        // The result of remove decides between an empty answer and not-found, so deleting the same
        // record a second time is reported.
        return store.remove(collection, r.params.value(QStringLiteral("part"))) ? FakeAnswer::empty()
                                                                                : DevContext::notFound();
    });
}

// The public company registry's stand-in: the companies of cnpj_registry, 404 for any other CNPJ; one
// marked "slow" answers past the client's time-out.
void serveCnpjRegistry(DevContext& context)
{
    DemoStore& store = context.store();
    // Registered on the server itself instead of through onAuthed, so this handler receives no
    // signed-in user.
    context.server().on("GET", QStringLiteral("/dev/cnpj/api/cnpj/v1/{cnpj}"), [&store](const RecordedRequest& r) {
        auto company = store.find(QStringLiteral("cnpj_registry"), r.params.value(QStringLiteral("cnpj")));
        if (!company)
            return FakeAnswer::json(QJsonObject { { "message", "CNPJ não encontrado" } }, 404);
        // Taking "slow" out of the found copy reads the flag and keeps it from the client in one
        // step.
        const bool slow = company->take(QStringLiteral("slow")).toBool();
        // The store looks companies up by id, but the answer names that value cnpj, so the key is
        // swapped here.
        company->insert("cnpj", company->take(QStringLiteral("id")));
        FakeAnswer answer = FakeAnswer::json(*company);
        return slow ? answer.after(std::chrono::seconds(12)) : answer;
    });
}

} // namespace

void registerSupplierRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("suppliers"));
    serveCnpjRegistry(context);
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/suppliers"), [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString active = r.queryValue(QStringLiteral("is_active"));
        QJsonArray kept;
        for (const QJsonValue& supplier : store.all(QStringLiteral("suppliers"))) {
            // Without is_active in the query the whole list is kept. "true" keeps the active
            // suppliers and other non-empty text keeps the inactive ones. A supplier without the
            // field counts as active, so with is_active=false the test is true == false and it is
            // left out.
            if (active.isEmpty() || supplier.toObject().value(u"is_active").toBool(true) == (active == u"true"))
                kept.append(withCounters(store, supplier.toObject()));
        }
        return FakeAnswer::json(QJsonObject { { "suppliers", kept } });
    });
    registerSupplierPart(
        context, QStringLiteral("attachments"), QStringLiteral("supplier_attachments"), QStringLiteral("attachment"));
    registerSupplierPart(
        context, QStringLiteral("purchases"), QStringLiteral("supplier_purchases"), QStringLiteral("purchase"));
    // Only purchases can be edited; attachments have no PUT route.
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
                // The path's id is compared as a JSON string, so supplier_ids has to hold text:
                // "3" matches, the number 3 does not.
                if (item.toObject().value(u"supplier_ids").toArray().contains(supplierRouteId(r)))
                    items.append(QJsonObject { { "stock_item_id", item.toObject().value(u"id") },
                        { "name", item.toObject().value(u"name") },
                        { "technical_name", item.toObject().value(u"technical_name") },
                        { "category", item.toObject().value(u"category") } });
            }
            return FakeAnswer::json(QJsonObject { { "items", items } });
        });
    // Shared by linking and unlinking. The handlers below copy this lambda, which is why it may
    // end with this function while its store reference stays in use.
    const auto link = [&store](const QString& itemId, const QString& supplierId, bool linked) {
        const auto item = store.find(QStringLiteral("stock_items"), itemId);
        if (!item)
            return DevContext::notFound();
        QJsonArray ids;
        for (const QJsonValue& id : item->value(u"supplier_ids").toArray()) {
            // The supplier is dropped from the list first in both cases, so linking twice leaves
            // no duplicate: with ["1","2"], linking "1" gives ["2","1"] and unlinking it gives
            // ["2"].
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
            // Here the item comes from the body and must be JSON text, since toString turns a
            // number into an empty string. When unlinking it comes from the path.
            return link(r.json().toObject().value(u"stock_item_id").toString(), supplierRouteId(r), true);
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/suppliers/{id}/catalog/{item}"),
        [link](const RecordedRequest& r, const QJsonObject&) {
            return link(r.params.value(QStringLiteral("item")), supplierRouteId(r), false);
        });
}

} // namespace oravela::dev
