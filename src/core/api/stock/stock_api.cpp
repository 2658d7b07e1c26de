/*
 * Builds the stock requests and picks, for each, how the answer is read: whole object, nested
 * object, list, records, text or bytes. The helpers at the top hold the paths and queries that
 * several methods share, so two ways of reading the same data send the same request. Nearly all
 * methods only build a request and return the task of m_api. getAllStockItems is the one
 * coroutine: it calls getStockItems page by page and gathers the results. Nothing is cached, so
 * each call goes to the service.
 */
#include "core/api/stock/stock_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Covers the item itself and one word after it, such as stock, items, 7, photo. Paths with a
// further id after that word, as for one lot or one kit component, are built in full by their
// methods.
QString stockItemPath(const QString& itemId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"stock", u"items", itemId });
    return apiPath({ u"stock", u"items", itemId, action });
}

// Gives one filter value as query text. Strings pass as they are and booleans become "true" or
// "false", unlike `isKit` in the list filter, which goes as 1 or 0. A value that jsonIdAsString
// cannot turn into text becomes an empty string.
QString stockValueText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return jsonIdAsString(value).value_or(QString());
}

// The keys come from the caller, so a new filter needs no change here. For example, {"type": "in",
// "item_ids": ["a", "b"]} gives type=in, item_ids[]=a and item_ids[]=b.
ApiQuery stockMovementsPdfQuery(const QJsonObject& filters)
{
    ApiQuery query;
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        if (!it.value().isArray()) {
            query.add(it.key(), stockValueText(it.value()));
            continue;
        }
        // A key that already ends in "[]" is kept, so the suffix is not doubled. An empty array
        // adds no entry at all.
        const QString key = it.key().endsWith(u"[]") ? it.key() : it.key() + QStringLiteral("[]");
        for (const QJsonValue& element : it.value().toArray())
            query.add(key, stockValueText(element));
    }
    return query;
}

// The items of one page: elements that are not records are skipped.
JsonList stockPageItems(const QJsonObject& page)
{
    JsonList items;
    // A missing "items", or one that is not an array, reads as an empty array, so the result is an
    // empty list and getAllStockItems stops there.
    for (const QJsonValue& item : page.value(u"items").toArray()) {
        if (item.isObject())
            items.append(item.toObject());
    }
    return items;
}

// Shared by getStockItems and getStockItemsWithRecords, so both see the same page for the same
// filter.
ApiRequest stockItemsRequest(const StockListFilter& filter)
{
    return ApiRequest::get(apiPath({ u"stock", u"items" })).withQuery(stockQueryParameters(filter));
}

ApiRequest stockMovementsRequest(const StockMovementFilter& filter)
{
    // `itemId` and `itemIds` are separate parameters: when both are set, both are sent.
    return ApiRequest::get(apiPath({ u"stock", u"movements" }))
        .withQuery(ApiQuery()
                       .opt("item_id", filter.itemId)
                       .list("item_ids", filter.itemIds)
                       .opt("category", filter.category)
                       .opt("location_id", filter.locationId)
                       .opt("physical_location_id", filter.physicalLocationId)
                       .opt("type", filter.type)
                       .opt("patient_id", filter.patientId)
                       .opt("user_id", filter.userId)
                       .date("date_from", filter.dateFrom)
                       .date("date_to", filter.dateTo));
}

} // namespace

const Provider<StockApi> stockApiProvider { "stockApiProvider", areaOnHttpClient<StockApi> };

StockApi::StockApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> StockApi::getStockItems(const StockListFilter& filter) const
{
    return m_api.fetchObject(stockItemsRequest(filter));
}

QCoro::Task<ObjectWithRecords> StockApi::getStockItemsWithRecords(const StockListFilter& filter) const
{
    return m_api.fetchObjectWithRecords(stockItemsRequest(filter), QStringLiteral("items"));
}

// The two options are taken by value, so they stay valid across the suspensions. This object is
// used again after each page and has to outlive the task.
QCoro::Task<JsonList> StockApi::getAllStockItems(
    std::optional<bool> isKit, std::optional<bool> excludeHiddenCategories) const
{
    JsonList all;
    // Pages count from 1. With 450 items in pages of 200, "last_page" is 3, and the loop gathers
    // 200, 200 and 50 before it stops.
    for (qint64 page = 1;; ++page) {
        StockListFilter filter;
        filter.isKit = isKit;
        filter.excludeHiddenCategories = excludeHiddenCategories;
        filter.page = page;
        filter.perPage = allItemsPageSize;
        const QJsonObject reply = co_await getStockItems(filter);
        const JsonList items = stockPageItems(reply);
        all.append(items);
        // Read anew from each reply, so a total that changes during the walk is followed. Without
        // a usable "last_page" the current page counts as the last, which ends the loop instead of
        // asking on without a limit.
        const qint64 lastPage = jsonWholePart(reply.value(u"last_page")).value_or(page);
        // The empty check ends the walk even when "last_page" promises more. It looks at the
        // records kept, so a page whose elements were all skipped ends it too.
        if (items.isEmpty() || page >= lastPage)
            break;
    }
    co_return all;
}

QCoro::Task<QJsonObject> StockApi::getStockItem(const QString& itemId) const
{
    return m_api.fetchNested(ApiRequest::get(stockItemPath(itemId)), "item");
}

QCoro::Task<QJsonObject> StockApi::createStockItem(const QJsonObject& item) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"stock", u"items" })).withBody(item));
}

QCoro::Task<QJsonObject> StockApi::updateStockItem(const QString& itemId, const QJsonObject& item) const
{
    return m_api.fetchObject(ApiRequest::put(stockItemPath(itemId)).withBody(item));
}

QCoro::Task<QJsonObject> StockApi::uploadStockItemPhoto(const QString& itemId, const PickedFile& photo) const
{
    return m_api.fetchObject(
        ApiRequest::post(stockItemPath(itemId, u"photo"))
            .withForm(MultipartForm().file({ QStringLiteral("photo"), photo.bytes, photo.fileName, {} }))
            .withOptions(CallOptions::standard()));
}

QCoro::Task<QString> StockApi::markStockItemsRequested(const QStringList& itemIds, bool requested) const
{
    // One request covers all the ids, and `requested` is sent for both marking and unmarking.
    // "Pronto." is the text returned when the answer brings no message.
    return m_api.fetchTextOr(
        ApiRequest::post(apiPath({ u"stock", u"items", u"requested" }))
            .withBody(
                JsonBody().put("item_ids", QJsonArray::fromStringList(itemIds)).put("requested", requested).toObject()),
        QStringLiteral("message"), QStringLiteral("Pronto."));
}

QCoro::Task<QJsonObject> StockApi::sendStockToUnit(const QString& itemId, const StockTransfer& transfer) const
{
    // Only the lot is optional. The other three fields are sent even at their defaults, a quantity
    // of 0 and an empty reason included, so the caller fills them first.
    return m_api.fetchObject(ApiRequest::post(stockItemPath(itemId, u"send-to-unit"))
                                 .withBody(JsonBody()
                                               .put("destination_unit_id", transfer.destinationUnitId)
                                               .put("quantity", transfer.quantity)
                                               .opt("lot_id", transfer.lotId)
                                               .put("reason", transfer.reason)
                                               .toObject()));
}

QCoro::Task<JsonList> StockApi::getStockItemSuppliers(const QString& itemId) const
{
    // Absent::IsEmpty makes an answer without "suppliers" count as an empty list.
    return m_api.fetchList(ApiRequest::get(stockItemPath(itemId, u"suppliers")), "suppliers", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> StockApi::createStockDeletionRequest(const QString& itemId, const QStringList& lotIds,
    const std::optional<QJsonValue>& kitContent, const QString& reason) const
{
    JsonBody body;
    // No "lot_ids" key is sent when no lots are named, while the reason below always goes, even if
    // empty.
    if (!lotIds.isEmpty())
        body.put("lot_ids", QJsonArray::fromStringList(lotIds));
    body.opt("kit_content", kitContent).put("reason", reason);
    return m_api.fetchObject(ApiRequest::post(stockItemPath(itemId, u"deletion-requests")).withBody(body.toObject()));
}

QCoro::Task<void> StockApi::approveStockDeletionRequest(const QString& requestId) const
{
    // The path holds the id of the deletion request, not of the item it concerns; denying works
    // the same way.
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"stock", u"deletion-requests", requestId, u"approve" })));
}

QCoro::Task<void> StockApi::denyStockDeletionRequest(const QString& requestId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"stock", u"deletion-requests", requestId, u"deny" })));
}

QCoro::Task<JsonList> StockApi::getStockLots(const QString& itemId, bool includePending, bool forDeduction) const
{
    // Flags are sent only when true, so with both defaults the query is empty.
    return m_api.fetchList(
        ApiRequest::get(stockItemPath(itemId, u"lots"))
            .withQuery(ApiQuery().flag("include_pending", includePending).flag("for_deduction", forDeduction)),
        "lots");
}

QCoro::Task<QJsonObject> StockApi::updateStockLot(
    const QString& itemId, const QString& lotId, const QJsonObject& lot) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"stock", u"items", itemId, u"lots", lotId })).withBody(lot));
}

QCoro::Task<JsonList> StockApi::getStockKitComponents(const QString& itemId, bool forExecution) const
{
    return m_api.fetchList(ApiRequest::get(stockItemPath(itemId, u"kit-components"))
                               .withQuery(ApiQuery().flag("for_execution", forExecution)),
        "components");
}

QCoro::Task<QJsonObject> StockApi::createStockKitComponent(const QString& itemId, const QJsonObject& component) const
{
    return m_api.fetchObject(ApiRequest::post(stockItemPath(itemId, u"kit-components")).withBody(component));
}

QCoro::Task<void> StockApi::deleteStockKitComponent(const QString& itemId, const QString& componentId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"stock", u"items", itemId, u"kit-components", componentId })));
}

QCoro::Task<QJsonObject> StockApi::createStockMovement(const QJsonObject& movement) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"stock", u"movements" })).withBody(movement));
}

QCoro::Task<QJsonObject> StockApi::getStockMovementsData(const StockMovementFilter& filter) const
{
    // Uses the same request builder as getStockMovementsInSight; only the reading of the answer
    // differs.
    return m_api.fetchObject(stockMovementsRequest(filter));
}

QCoro::Task<ObjectWithRecordsInSight> StockApi::getStockMovementsInSight(const StockMovementFilter& filter) const
{
    return m_api.fetchObjectWithRecordsInSight(stockMovementsRequest(filter), QStringLiteral("movements"));
}

QCoro::Task<JsonList> StockApi::getStockMovements(const QString& itemId) const
{
    // Takes the item as its one filter; an answer without "movements" gives an empty list.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"stock", u"movements" })).withQuery(ApiQuery().add("item_id", itemId)), "movements",
        Absent::IsEmpty);
}

QCoro::Task<QByteArray> StockApi::getStockMovementsPdf(const QJsonObject& filters, const QString& view) const
{
    // `view` is added after the filters, and the answer is taken as raw bytes, not as JSON.
    return m_api.fetchBytes(ApiRequest::get(apiPath({ u"stock", u"movements", u"pdf" }))
                                .withQuery(stockMovementsPdfQuery(filters).add("view", view)));
}

} // namespace oravela
