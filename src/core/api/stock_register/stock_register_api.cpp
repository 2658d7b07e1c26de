/*
 * Turns each call about units, categories, locations, physical locations, alert rules, templates
 * and reports into one request under `stock` and passes it to `m_api`. The plain registers go
 * through four private helpers at the end, which differ only in verb and in what they read from
 * the reply; calls that need a query, an optional body or another kind of reply build their own
 * request. None of these functions is a coroutine: the request is complete, with its path and body
 * taken from the reference parameters, before `m_api` is called and its task is handed straight
 * back.
 */
#include "core/api/stock_register/stock_register_api.h"

#include "core/api/area_provider.h"

namespace oravela {

// A const at namespace scope is private to its source file by default; the extern declaration in
// the included header is what lets other files link to this one.
const Provider<StockRegisterApi> stockRegisterApiProvider { "stockRegisterApiProvider",
    areaOnHttpClient<StockRegisterApi> };

StockRegisterApi::StockRegisterApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> StockRegisterApi::getStockUnits() const { return list(u"units", QStringLiteral("units")); }

QCoro::Task<QJsonObject> StockRegisterApi::createStockUnit(const QJsonObject& unit) const
{
    return create(u"units", unit);
}

QCoro::Task<QJsonObject> StockRegisterApi::updateStockUnit(const QString& unitId, const QJsonObject& unit) const
{
    return update(u"units", unitId, unit);
}

QCoro::Task<void> StockRegisterApi::deleteStockUnit(const QString& unitId) const { return remove(u"units", unitId); }

QCoro::Task<JsonList> StockRegisterApi::getStockCategories() const
{
    return list(u"categories", QStringLiteral("categories"));
}

QCoro::Task<QJsonObject> StockRegisterApi::createStockCategory(const QJsonObject& category) const
{
    return create(u"categories", category);
}

QCoro::Task<QJsonObject> StockRegisterApi::updateStockCategory(
    const QString& categoryId, const QJsonObject& category) const
{
    return update(u"categories", categoryId, category);
}

QCoro::Task<void> StockRegisterApi::deleteStockCategory(const QString& categoryId) const
{
    return remove(u"categories", categoryId);
}

QCoro::Task<JsonList> StockRegisterApi::getStockLocations() const
{
    return list(u"locations", QStringLiteral("locations"));
}

QCoro::Task<QJsonObject> StockRegisterApi::createStockLocation(const QJsonObject& location) const
{
    return create(u"locations", location);
}

QCoro::Task<QJsonObject> StockRegisterApi::updateStockLocation(
    const QString& locationId, const QJsonObject& location) const
{
    return update(u"locations", locationId, location);
}

QCoro::Task<void> StockRegisterApi::deleteStockLocation(const QString& locationId) const
{
    return remove(u"locations", locationId);
}

QCoro::Task<JsonList> StockRegisterApi::getStockPhysicalLocations() const
{
    // The path uses a hyphen and the reply key an underscore, which is why list() takes the two
    // separately.
    return list(u"physical-locations", QStringLiteral("physical_locations"));
}

QCoro::Task<QJsonObject> StockRegisterApi::createStockPhysicalLocation(const QJsonObject& place) const
{
    return create(u"physical-locations", place);
}

QCoro::Task<QJsonObject> StockRegisterApi::updateStockPhysicalLocation(
    const QString& placeId, const QJsonObject& place) const
{
    return update(u"physical-locations", placeId, place);
}

QCoro::Task<void> StockRegisterApi::deleteStockPhysicalLocation(
    const QString& placeId, const std::optional<QString>& mergeInto) const
{
    // Built here and not through remove(), which has no way to attach a body. Place "7" merged
    // into "9" becomes a DELETE on stock, physical-locations, 7 with the body {"merge_into": "9"}.
    // The test is for presence only, so an empty text in `mergeInto` would still be sent.
    ApiRequest request = ApiRequest::del(apiPath({ u"stock", u"physical-locations", placeId }));
    if (mergeInto)
        request.withBody(JsonBody().put("merge_into", *mergeInto).toObject());
    return m_api.fetchNothing(std::move(request));
}

QCoro::Task<QJsonObject> StockRegisterApi::getStockAlertRules() const
{
    // The rules are a single record without an id: reading and updating use the same path and
    // differ in the verb and the body.
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"stock", u"alert-rules" })));
}

QCoro::Task<QJsonObject> StockRegisterApi::updateStockAlertRules(const QJsonObject& rules) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"stock", u"alert-rules" })).withBody(rules));
}

QCoro::Task<JsonList> StockRegisterApi::getStockTemplates() const
{
    // Passes Absent::IsEmpty, which list() does not, so this call cannot simply be swapped for
    // that helper.
    return m_api.fetchList(ApiRequest::get(apiPath({ u"stock", u"templates" })), "templates", Absent::IsEmpty);
}

QCoro::Task<qint64> StockRegisterApi::saveStockTemplate(
    const std::optional<QString>& templateId, const QJsonObject& stockTemplate) const
{
    // The presence of the id alone picks the verb and path: "5" gives a PUT on stock, templates,
    // 5, and no id gives a POST on stock, templates. An id that is present but empty still takes
    // the PUT branch.
    ApiRequest request = templateId ? ApiRequest::put(apiPath({ u"stock", u"templates", *templateId }))
                                    : ApiRequest::post(apiPath({ u"stock", u"templates" }));
    // The answer is the number under this key, not the saved template. `request` is given away by
    // the move and must not be used after it.
    return m_api.fetchCount(std::move(request.withBody(stockTemplate)), QStringLiteral("affected_procedures"));
}

QCoro::Task<void> StockRegisterApi::deleteStockTemplate(const QString& templateId) const
{
    return remove(u"templates", templateId);
}

QCoro::Task<QJsonObject> StockRegisterApi::getStockReportSummary(const StockListFilter& filter) const
{
    // The filter becomes query parameters through the same function as in getStockReportPdf, so
    // equal filters give both reports equal parameters.
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"stock", u"reports", u"summary" })).withQuery(stockQueryParameters(filter)));
}

QCoro::Task<QJsonObject> StockRegisterApi::getStockReportItems(
    std::optional<bool> isKit, const std::optional<QDate>& startDate, const std::optional<QDate>& endDate) const
{
    // Only `isKit` is set, so every other field of the filter keeps its default; the date range is
    // then added to the query itself under its own two names.
    StockListFilter filter;
    filter.isKit = isKit;
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"stock", u"reports", u"items" }))
            .withQuery(stockQueryParameters(filter).date("start_date", startDate).date("end_date", endDate)));
}

QCoro::Task<QByteArray> StockRegisterApi::getStockReportPdf(const StockListFilter& filter) const
{
    return m_api.fetchPdf(
        ApiRequest::get(apiPath({ u"stock", u"reports", u"pdf" })).withQuery(stockQueryParameters(filter)));
}

// Shared by the four registers; `segment` goes into the path and `key` names the list in the
// reply.
QCoro::Task<JsonList> StockRegisterApi::list(QStringView segment, const QString& key) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"stock", segment })), key);
}

// Sends the record as it was given and answers with the reply object itself, not with an object
// nested under a key.
QCoro::Task<QJsonObject> StockRegisterApi::create(QStringView segment, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"stock", segment })).withBody(record));
}

// Same body and reply handling as create(), but a PUT with the id as the last path element.
QCoro::Task<QJsonObject> StockRegisterApi::update(
    QStringView segment, const QString& id, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"stock", segment, id })).withBody(record));
}

// Sends neither body nor query. Templates are deleted through here as well, though their list and
// save do not use the helpers.
QCoro::Task<void> StockRegisterApi::remove(QStringView segment, const QString& id) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"stock", segment, id })));
}

} // namespace oravela
