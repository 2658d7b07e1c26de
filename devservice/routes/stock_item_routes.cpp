// Stock items as the stock screens read them: the paged list with its filters and the fields the service
// works out (lot count, quantity and expiry tags, total value), one item, creating an item (with its first
// lot), a kit's components with their items embedded, and the suppliers an item was bought from.

#include "dev_context.h"
#include "routes/routes.h"
#include "routes/stock_item_values.h"

#include <QDate>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace oravela::dev {

// Serves the stock item screens from the shared DemoStore: route handlers read records, add the
// worked-out fields to a copy with withStockDerivedFields and answer with that copy. The list
// depends on a fixed order: derive, filter, sort, then cut the page, because the tag and expiry
// filters read derived fields and the page counts need the whole filtered list. Kit components and
// lots live in collections of their own and are joined to items by id, compared as text through
// DemoStore::idText. Amounts pass through stockRecordAmount, so numbers and text mix freely in
// records.
double stockRecordAmount(const QJsonValue& value)
{
    // Numbers leave here because toString() on a JSON number gives an empty string, which would
    // end as 0 below.
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    // The C locale makes the result independent of the machine's language: "2,5" becomes "2.5" and
    // reads as 2.5. With both separators, "1.234,5" becomes "1.234.5", fails to parse and counts
    // as 0, as does a missing or null value.
    const double parsed = QLocale::c().toDouble(value.toString().trimmed().replace(u',', u'.'), &ok);
    return ok ? parsed : 0.0;
}

bool stockRecordIsKit(const QJsonObject& item)
{
    // A JSON true is what counts in is_kit; 1 or "true" as text falls to the default false and
    // leaves the decision to the unit.
    return item.value(u"is_kit").toBool(false) || item.value(u"unit").toString() == u"kit";
}

namespace {

QString stockItemRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QJsonObject stockTag(const QString& key, const QString& label, const QString& color)
{
    return QJsonObject { { "key", key }, { "label", label }, { "color", color } };
}

QJsonObject stockQuantityTag(const QJsonObject& item)
{
    // The order of the checks matters: 0 is critical whatever the minimum. With a minimum of 10, a
    // quantity of 8 is "Baixo"; with a minimum of 3 the same 8 is "Normal".
    const double quantity = stockRecordAmount(item.value(u"current_quantity"));
    if (quantity <= 0)
        return stockTag(QStringLiteral("critical"), QStringLiteral("Crítico"), QStringLiteral("red"));
    // The clinic's one threshold (5, "Baixo") also takes what lies under the item's own minimum.
    if (quantity <= 5 || quantity < stockRecordAmount(item.value(u"min_quantity")))
        return stockTag(QStringLiteral("quantity_5"), QStringLiteral("Baixo"), QStringLiteral("orange"));
    return stockTag(QStringLiteral("normal"), QStringLiteral("Normal"), QStringLiteral("green"));
}

// What the service works out from the item and its lots on every answer.
QJsonObject withStockDerivedFields(const DemoStore& store, QJsonObject item)
{
    const QString id = DemoStore::idText(item.value(u"id"));
    int lots = 0;
    // Stays empty when no counted lot has a readable date, and then the item gets neither
    // expiry_tag nor first_expiry below.
    std::optional<QDate> firstExpiry;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_lots"))) {
        const QJsonObject lot = value.toObject();
        // A used-up lot is passed over entirely, so an old expiry date on an empty lot cannot mark
        // the item as expired.
        if (DemoStore::idText(lot.value(u"item_id")) != id || stockRecordAmount(lot.value(u"quantity")) <= 0)
            continue;
        ++lots;
        // Cutting to ten characters lets a full timestamp such as 2030-01-15T00:00:00 be read by
        // its date part.
        const QDate expiry = QDate::fromString(lot.value(u"expiry_date").toString().left(10), Qt::ISODate);
        if (expiry.isValid() && (!firstExpiry || expiry < *firstExpiry))
            firstExpiry = expiry;
    }
    // For a kit the lots still decide the expiry fields, but their count is not added.
    if (!stockRecordIsKit(item))
        item.insert("lots_count", lots);
    item.insert("quantity_tag", stockQuantityTag(item));
    // Negative once the earliest date has passed. An item expiring today has 0 days and is tagged
    // "expiring_30", as is one at 30 days; at 31 it gets no tag. The 0 used without a date has no
    // effect, since both branches test firstExpiry first.
    const qint64 days = firstExpiry ? store.clock().today().daysTo(*firstExpiry) : 0;
    if (firstExpiry && days < 0)
        item.insert(
            "expiry_tag", stockTag(QStringLiteral("expired"), QStringLiteral("Vencido"), QStringLiteral("red")));
    else if (firstExpiry && days <= 30)
        item.insert("expiry_tag",
            stockTag(QStringLiteral("expiring_30"), QStringLiteral("Vence em breve"), QStringLiteral("orange")));
    // Written as ISO text because stockExpiryMatches parses it back for its day and date filters.
    if (firstExpiry)
        item.insert("first_expiry", firstExpiry->toString(Qt::ISODate));
    // A missing quantity or cost makes the total 0; a quantity of "2,5" at a cost of 4 gives 10.
    item.insert("total_value",
        stockRecordAmount(item.value(u"current_quantity")) * stockRecordAmount(item.value(u"unit_cost")));
    return item;
}

bool stockCategoryHidden(const DemoStore& store, const QString& name)
{
    // Held in a local so that begin and end belong to the same array. A category name with no
    // record here counts as visible.
    const QJsonArray categories = store.all(QStringLiteral("stock_categories"));
    return std::any_of(categories.begin(), categories.end(), [&name](const QJsonValue& category) {
        return category.toObject().value(u"name").toString() == name && category.toObject().value(u"hidden").toBool();
    });
}

// Case and accents left out, so "agua" finds "Água".
QString stockFolded(const QString& text)
{
    QString folded;
    // Decomposition splits "Á" into a plain "A" and a combining accent; the accent is a
    // non-spacing mark and is dropped, so "Água" folds to "agua".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c.toLower());
    }
    return folded;
}

bool stockSearchMatches(const QJsonObject& item, const QString& q)
{
    if (q.isEmpty())
        return true;
    // Folded once, outside the loop; the texts are folded the same way, so both sides of the
    // comparison must keep using stockFolded.
    const QString wanted = stockFolded(q);
    QStringList texts { item.value(u"name").toString(), item.value(u"barcode").toString(),
        item.value(u"sku").toString(), item.value(u"technical_name").toString() };
    for (const QJsonValue& name : item.value(u"alternate_names").toArray())
        texts.append(name.toString());
    // The search has to fit inside one text: words split between the name and the barcode do not
    // match together.
    return std::any_of(
        texts.cbegin(), texts.cend(), [&wanted](const QString& text) { return stockFolded(text).contains(wanted); });
}

// Kit membership: "in_kit" keeps the supplies some kit uses, "loose" the others.
bool stockMembershipMatches(const DemoStore& store, const QJsonObject& item, const QString& membership)
{
    if (membership.isEmpty())
        return true;
    // Membership is judged by being a component, so a kit itself counts as loose unless another
    // kit uses it.
    const QString id = DemoStore::idText(item.value(u"id"));
    const QJsonArray components = store.all(QStringLiteral("stock_kit_components"));
    const bool inKit = std::any_of(components.begin(), components.end(), [&id](const QJsonValue& component) {
        return DemoStore::idText(component.toObject().value(u"component_item_id")) == id;
    });
    // Once non-empty, a value other than "in_kit" is treated as "loose".
    return membership == u"in_kit" ? inKit : !inKit;
}

QString stockExpiryKey(const QJsonObject& item)
{
    // The fallback gives untagged items a key to filter by: "none" covers both items with no dated
    // lot and those whose first expiry is more than 30 days away.
    return item.value(u"expiry_tag").toObject().value(u"key").toString(QStringLiteral("none"));
}

bool stockExpiryMatches(const DemoStore& store, const QJsonObject& item, const RecordedRequest& request)
{
    // Three independent filters, each skipped when its parameter is absent; an item must pass
    // those that are given.
    const QStringList expiryTags = request.queryValues(QStringLiteral("expiry_tags[]"));
    const QString expiring = request.queryValue(QStringLiteral("expiring_days"));
    const QDate before = QDate::fromString(request.queryValue(QStringLiteral("expires_before")), Qt::ISODate);
    const QDate first = QDate::fromString(item.value(u"first_expiry").toString(), Qt::ISODate);
    if (!expiryTags.isEmpty() && !expiryTags.contains(stockExpiryKey(item)))
        return false;
    // Items without a date and items already expired are left out. With expiring_days=30, days 0
    // to 30 pass while -1 and 31 do not.
    if (!expiring.isEmpty()
        && (!first.isValid() || store.clock().today().daysTo(first) < 0
            || store.clock().today().daysTo(first) > expiring.toInt()))
        return false;
    // An absent or unreadable expires_before gives an invalid date, which switches this filter
    // off. The limit day itself is included.
    return !before.isValid() || (first.isValid() && first <= before);
}

bool stockItemMatches(const DemoStore& store, const QJsonObject& item, const RecordedRequest& request)
{
    // Expects an item that already went through withStockDerivedFields; without quantity_tag or
    // expiry_tag the tag filters would compare against nothing.
    const QString kit = request.queryValue(QStringLiteral("is_kit"));
    const QStringList categories = request.queryValues(QStringLiteral("categories[]"));
    const QStringList locations = request.queryValues(QStringLiteral("location_ids[]"));
    const QStringList quantityTags = request.queryValues(QStringLiteral("quantity_tags[]"));
    const QString category = item.value(u"category").toString();
    // Different filters narrow each other, while the values inside one list filter are
    // alternatives: two categories and one location keep items of either category at that
    // location. For is_kit, "1" or "true" asks for kits and other non-empty text for supplies.
    return stockSearchMatches(item, request.queryValue(QStringLiteral("q")))
        && (kit.isEmpty() || stockRecordIsKit(item) == (kit == u"1" || kit == u"true"))
        && (categories.isEmpty() || categories.contains(category))
        && (locations.isEmpty() || locations.contains(DemoStore::idText(item.value(u"location_id"))))
        && (quantityTags.isEmpty() || quantityTags.contains(item.value(u"quantity_tag").toObject().value(u"key")))
        && stockExpiryMatches(store, item, request)
        && stockMembershipMatches(store, item, request.queryValue(QStringLiteral("kit_membership")))
        && (request.queryValue(QStringLiteral("exclude_hidden_categories")) != u"1"
            || !stockCategoryHidden(store, category));
}

// The list's order: by the column asked for (numbers as numbers, texts without accents), else by name.
void sortStockItems(QJsonArray& items, const RecordedRequest& request)
{
    const QString key = request.queryValue(QStringLiteral("sort"));
    const bool descending = request.queryValue(QStringLiteral("order")) == u"desc";
    // The location is an embedded object, so its name is compared. A missing text folds to an
    // empty string and comes first in ascending order.
    const auto text = [&key](const QJsonObject& item) {
        const QJsonValue value = key == u"location" ? item.value(u"location").toObject().value(u"name")
                                                    : item.value(key.isEmpty() ? QStringLiteral("name") : key);
        return stockFolded(value.toString());
    };
    const bool numeric
        = key == u"current_quantity" || key == u"min_quantity" || key == u"unit_cost" || key == u"sale_price";
    QList<QJsonObject> list;
    for (const QJsonValue& item : items)
        list.append(item.toObject());
    // Stability keeps ties in store order, so items with equal values do not jump between pages
    // from one request to the next.
    std::stable_sort(list.begin(), list.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        const bool less
            = numeric ? stockRecordAmount(a.value(key)) < stockRecordAmount(b.value(key)) : text(a) < text(b);
        const bool more
            = numeric ? stockRecordAmount(b.value(key)) < stockRecordAmount(a.value(key)) : text(b) < text(a);
        // Descending swaps the operands instead of negating "less"; a negated comparison would be
        // true for equal items, which std::stable_sort does not allow.
        return descending ? more : less;
    });
    items = QJsonArray();
    for (const QJsonObject& item : list)
        items.append(item);
}

FakeAnswer stockItemPage(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray items = stockItemsMatching(store, request);
    sortStockItems(items, request);
    // A missing, unreadable or zero per_page falls back to 50, and a negative one becomes 1, which
    // keeps the division below away from zero.
    const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt() ?: 50);
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    // Rounds up: 101 items at 50 per page give (101 + 49) / 50 = 3. An empty list still reports
    // one page.
    const int lastPage = std::max<int>(1, (items.size() + perPage - 1) / perPage);
    QJsonArray slice;
    // Page 2 at 50 per page covers indexes 50 to 99. A page past the end answers an empty slice
    // with the page number it was asked for.
    for (qsizetype i = qsizetype(page - 1) * perPage; i < items.size() && i < qsizetype(page) * perPage; ++i)
        slice.append(items.at(i));
    // Counted over the whole filtered list, not the slice, and includes critical items along with
    // low ones.
    int low = 0;
    for (const QJsonValue& item : items)
        low += item.toObject().value(u"quantity_tag").toObject().value(u"key").toString() == u"normal" ? 0 : 1;
    return FakeAnswer::json(QJsonObject { { "items", slice }, { "current_page", page }, { "per_page", perPage },
        { "last_page", lastPage }, { "total", items.size() }, { "low_stock_count", low } });
}

// The first free internal code: one past the largest numeric code of the clinic.
QString nextStockSku(const DemoStore& store)
{
    // Codes that are not plain numbers convert to 0 and do not take part: 7, "A-9" and 12 lead to
    // 13. With no numeric code the first one is 1.
    qint64 largest = 0;
    for (const QJsonValue& item : store.all(stockItemsCollection))
        largest = std::max(largest, item.toObject().value(u"sku").toString().toLongLong());
    return QString::number(largest + 1);
}

// A new item's lot number and expiry become its first lot; the item itself keeps neither.
FakeAnswer createStockItem(DemoStore& store, const RecordedRequest& request)
{
    QJsonObject item = request.json().toObject();
    // A body that is not a JSON object becomes an empty object and is refused here too, before
    // anything is stored.
    if (item.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome do item."));
    if (item.value(u"sku").toString().trimmed().isEmpty())
        item.insert("sku", nextStockSku(store));
    // take() removes the key while reading it, so both values are out of the item before it is
    // stored.
    const QJsonValue batch = item.take(u"batch_number");
    const QJsonValue expiry = item.take(u"expiry_date");
    item.insert("created_at", store.clock().nowText());
    // Must come before the lot, which needs the new item's id.
    const QJsonObject created = store.create(stockItemsCollection, item);
    const double quantity = stockRecordAmount(item.value(u"current_quantity"));
    // A lot number given as text opens a lot even at quantity 0; with no stock and no such number,
    // the item starts without lots.
    if (quantity > 0 || batch.isString()) {
        store.create(QStringLiteral("stock_lots"),
            QJsonObject { { "item_id", created.value(u"id") }, { "batch_number", batch }, { "quantity", quantity },
                { "expiry_date", expiry }, { "status", QStringLiteral("active") },
                { "unit_cost", item.value(u"unit_cost") } });
    }
    // Derived after the lot is stored, so the answer already carries its count and expiry.
    return FakeAnswer::json(QJsonObject { { "item", withStockDerivedFields(store, created) } });
}

QJsonArray stockKitComponents(const DemoStore& store, const QString& kitId)
{
    QJsonArray components;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_kit_components"))) {
        QJsonObject component = value.toObject();
        if (DemoStore::idText(component.value(u"kit_id")) != kitId)
            continue;
        // A component whose item no longer exists stays in the list without the embedded
        // "component".
        if (const auto item
            = store.find(stockItemsCollection, DemoStore::idText(component.value(u"component_item_id"))))
            component.insert("component", withStockDerivedFields(store, *item));
        components.append(component);
    }
    return components;
}

// One component per item: a second create for the same item changes its quantity.
FakeAnswer upsertStockKitComponent(DemoStore& store, const RecordedRequest& request)
{
    const QString kitId = stockItemRouteId(request);
    const QJsonObject body = request.json().toObject();
    const QString itemId = DemoStore::idText(body.value(u"component_item_id"));
    // Checked before writing, so a link always starts out with both of its ends present in the
    // store.
    if (!store.find(stockItemsCollection, kitId) || !store.find(stockItemsCollection, itemId))
        return DevContext::unprocessable(QStringLiteral("Item de estoque não encontrado."));
    if (stockRecordAmount(body.value(u"quantity")) <= 0)
        return DevContext::unprocessable(QStringLiteral("Informe a quantidade do componente."));
    for (const QJsonValue& value : store.all(QStringLiteral("stock_kit_components"))) {
        const QJsonObject existing = value.toObject();
        if (DemoStore::idText(existing.value(u"kit_id")) == kitId
            && DemoStore::idText(existing.value(u"component_item_id")) == itemId) {
            // Returning from inside the loop ends the walk as soon as the record changes. The
            // dereference relies on the id having just been read from this same collection.
            return FakeAnswer::json(QJsonObject { { "component",
                *store.update(QStringLiteral("stock_kit_components"), DemoStore::idText(existing.value(u"id")),
                    { { "quantity", body.value(u"quantity") } }) } });
        }
    }
    QJsonObject component { { "kit_id", kitId }, { "component_item_id", itemId },
        { "quantity", body.value(u"quantity") } };
    return FakeAnswer::json(
        QJsonObject { { "component", store.create(QStringLiteral("stock_kit_components"), component) } });
}

// The suppliers the item was bought from, its favourite marked, and the supplier attached to it even before
// a purchase.
FakeAnswer stockItemSuppliers(const DemoStore& store, const RecordedRequest& request)
{
    const auto item = store.find(stockItemsCollection, stockItemRouteId(request));
    if (!item)
        return DevContext::notFound();
    const QString preferred = item->value(u"preferred_supplier").toString();
    QJsonArray rows;
    // Collected so the attached supplier is not listed a second time when purchases from it
    // already exist.
    QStringList names;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_item_suppliers"))) {
        QJsonObject row = value.toObject();
        if (DemoStore::idText(row.value(u"item_id")) != stockItemRouteId(request))
            continue;
        names.append(row.value(u"name").toString());
        // Without a favourite, no row is marked, even one whose own name is empty.
        row.insert("is_preferred", !preferred.isEmpty() && row.value(u"name").toString() == preferred);
        rows.append(row);
    }
    const QString attached = item->value(u"supplier").toString();
    if (!attached.isEmpty() && !names.contains(attached))
        rows.append(
            QJsonObject { { "name", attached }, { "purchases", 0 }, { "is_preferred", attached == preferred } });
    return FakeAnswer::json(QJsonObject { { "suppliers", rows } });
}

} // namespace

QJsonArray stockItemsMatching(const DemoStore& store, const RecordedRequest& request)
{
    QJsonArray kept;
    for (const QJsonValue& value : store.all(stockItemsCollection)) {
        // Each item walks the whole lot collection, so the cost grows with items times lots.
        const QJsonObject item = withStockDerivedFields(store, value.toObject());
        if (stockItemMatches(store, item, request))
            kept.append(item);
    }
    return kept;
}

void registerStockItemRoutes(DevContext& context)
{
    // The handlers keep this reference after the function returns, so the store has to outlive the
    // registered routes.
    DemoStore& store = context.store();
    const QString items = QStringLiteral("/v1/stock/items");
    context.onAuthed(
        "GET", items, [&store](const RecordedRequest& r, const QJsonObject&) { return stockItemPage(store, r); });
    context.onAuthed(
        "POST", items, [&store](const RecordedRequest& r, const QJsonObject&) { return createStockItem(store, r); });
    context.onAuthed("GET", items + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto item = store.find(stockItemsCollection, stockItemRouteId(r));
        return item ? FakeAnswer::json(QJsonObject { { "item", withStockDerivedFields(store, *item) } })
                    : DevContext::notFound();
    });
    // An id with no component links answers an empty list, not "not found".
    context.onAuthed("GET", items + "/{id}/kit-components", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "components", stockKitComponents(store, stockItemRouteId(r)) } });
    });
    context.onAuthed("POST", items + "/{id}/kit-components",
        [&store](const RecordedRequest& r, const QJsonObject&) { return upsertStockKitComponent(store, r); });
    // Removes the link by its own id; the stock item it pointed to stays.
    context.onAuthed(
        "DELETE", items + "/{id}/kit-components/{component}", [&store](const RecordedRequest& r, const QJsonObject&) {
            return store.remove(QStringLiteral("stock_kit_components"), r.params.value(QStringLiteral("component")))
                ? FakeAnswer::empty()
                : DevContext::notFound();
        });
    context.onAuthed("GET", items + "/{id}/suppliers",
        [&store](const RecordedRequest& r, const QJsonObject&) { return stockItemSuppliers(store, r); });
}

} // namespace oravela::dev
