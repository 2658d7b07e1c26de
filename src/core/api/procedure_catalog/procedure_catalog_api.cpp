/*
 * Turns each catalogue call into one ApiRequest under settings/procedures,
 * settings/procedure-categories or settings/pricing, and hands it to the ApiCaller held in
 * `m_api`. The method picks the fetch that fits the answer: a list or object under a named key,
 * the whole object, a mapped value or nothing. These methods are plain functions that return the
 * caller's task, so each request is built before the method returns. Nothing is remembered between
 * calls, so they need no particular order.
 */
#include "core/api/procedure_catalog/procedure_catalog_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

namespace {

// Without a tail the path ends at the id; the separate branch keeps an empty segment out of
// apiPath. For example, id "42" gives settings, procedures, 42, and with u"supplies" it gives
// settings, procedures, 42, supplies. It takes one tail segment only, so longer paths are built
// with apiPath directly.
QString procedurePath(const QString& procedureId, QStringView tail = {})
{
    return tail.isEmpty() ? apiPath({ u"settings", u"procedures", procedureId })
                          : apiPath({ u"settings", u"procedures", procedureId, tail });
}

// "deleted" of a bulk delete: 0 when absent or null; anything but a whole number is a wrong shape.
qint64 deletedCount(const QJsonValue& body)
{
    const QJsonValue value = requireObject(body, QStringLiteral("resposta")).value(u"deleted");
    // Has to come before the number check, because neither an absent value nor a null is a double
    // and both would throw there.
    if (value.isUndefined() || value.isNull())
        return 0;
    const double number = value.toDouble();
    if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
        throw ResponseTypeError(
            QStringLiteral("Resposta inesperada do servidor: \"deleted\" não é um número inteiro."));
    // Read again from the JSON value and not from `number`, because a double holds every whole
    // number exactly only up to 2^53.
    return value.toInteger();
}

} // namespace

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be visible in this source file only.
const Provider<ProcedureCatalogApi> procedureCatalogApiProvider { "procedureCatalogApiProvider",
    areaOnHttpClient<ProcedureCatalogApi> };

ProcedureCatalogApi::ProcedureCatalogApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> ProcedureCatalogApi::getProcedures(std::optional<QString> query, bool activeOnly) const
{
    // getProcedures(u"laser", true) asks for settings/procedures with q=laser and active=1, and
    // returns the list under "procedures".
    return m_api.fetchList(ApiRequest::get(apiPath({ u"settings", u"procedures" }))
                               .withQuery(ApiQuery().text("q", query).flag("active", activeOnly)),
        "procedures");
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::createProcedure(const QJsonObject& procedure) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"settings", u"procedures" })).withBody(procedure));
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::updateProcedure(
    const QString& procedureId, const QJsonObject& changes) const
{
    // Returns the whole answer, as createProcedure does, while duplicateProcedure unwraps
    // "procedure"; code that handles these results can't treat them as the same shape.
    return m_api.fetchObject(ApiRequest::put(procedurePath(procedureId)).withBody(changes));
}

QCoro::Task<void> ProcedureCatalogApi::deleteProcedure(const QString& procedureId) const
{
    return m_api.fetchNothing(ApiRequest::del(procedurePath(procedureId)));
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::duplicateProcedure(const QString& procedureId) const
{
    // No body is sent: the id in the path is all that says what to copy.
    return m_api.fetchNested(ApiRequest::post(procedurePath(procedureId, u"duplicate")), "procedure");
}

QCoro::Task<qint64> ProcedureCatalogApi::bulkDeleteProcedures(const QStringList& procedureIds) const
{
    // The ids go out as JSON strings in the caller's order, with duplicates kept, and an empty
    // list still makes a request. deletedCount then turns the answer into the result, so a
    // "deleted" of the wrong shape surfaces as an exception.
    return m_api.fetchMapped<qint64>(ApiRequest::post(apiPath({ u"settings", u"procedures", u"bulk-delete" }))
                                         .withBody(QJsonObject { { "ids", QJsonArray::fromStringList(procedureIds) } }),
        &deletedCount);
}

QCoro::Task<JsonList> ProcedureCatalogApi::getProcedureSupplies(const QString& procedureId) const
{
    return m_api.fetchList(ApiRequest::get(procedurePath(procedureId, u"supplies")), "supplies");
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::getProcedureComposition(const QString& procedureId) const
{
    return m_api.fetchObject(ApiRequest::get(procedurePath(procedureId, u"supplies")));
}

QCoro::Task<JsonList> ProcedureCatalogApi::syncProcedureSupplies(const QString& procedureId, const JsonList& supplies,
    const QStringList& stockTemplateIds, const QStringList& templateExcludedItemIds) const
{
    // An empty list is sent as [] and not left out, so the three keys are present in each request.
    const QJsonObject body {
        { "supplies", toJsonArray(supplies) },
        { "stock_template_ids", QJsonArray::fromStringList(stockTemplateIds) },
        { "template_excluded_item_ids", QJsonArray::fromStringList(templateExcludedItemIds) },
    };
    // Reads the same "supplies" key as getProcedureSupplies, so both results can be handled alike.
    return m_api.fetchList(ApiRequest::put(procedurePath(procedureId, u"supplies")).withBody(body), "supplies");
}

QCoro::Task<JsonList> ProcedureCatalogApi::getProcedureConcierge(const QString& procedureId) const
{
    return m_api.fetchList(ApiRequest::get(procedurePath(procedureId, u"concierge")), "flows");
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::saveProcedureConcierge(
    const QString& procedureId, const QJsonObject& flow) const
{
    // Saves one flow and unwraps the singular "flow"; getProcedureConcierge reads the plural
    // "flows".
    return m_api.fetchNested(ApiRequest::put(procedurePath(procedureId, u"concierge")).withBody(flow), "flow");
}

QCoro::Task<void> ProcedureCatalogApi::resetProcedureConcierge(const QString& procedureId, const QString& flowKey) const
{
    // Two segments follow the id, one more than procedurePath can add.
    return m_api.fetchNothing(
        ApiRequest::del(apiPath({ u"settings", u"procedures", procedureId, u"concierge", flowKey })));
}

QCoro::Task<JsonList> ProcedureCatalogApi::getProcedureCategories() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"settings", u"procedure-categories" })), "categories");
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::createProcedureCategory(const QJsonObject& category) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"settings", u"procedure-categories" })).withBody(category), "category");
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::updateProcedureCategory(
    const QString& categoryId, const QJsonObject& category) const
{
    return m_api.fetchNested(
        ApiRequest::put(apiPath({ u"settings", u"procedure-categories", categoryId })).withBody(category), "category");
}

QCoro::Task<void> ProcedureCatalogApi::deleteProcedureCategory(const QString& categoryId, bool cascade) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"settings", u"procedure-categories", categoryId }))
                                  .withQuery(ApiQuery().flag("cascade", cascade)));
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::getPricingConfig() const
{
    return m_api.fetchNested(ApiRequest::get(apiPath({ u"settings", u"pricing" })), "config");
}

QCoro::Task<QJsonObject> ProcedureCatalogApi::updatePricingConfig(const QJsonObject& config) const
{
    // Unwraps "config" just as getPricingConfig does, so the result can take the place of the one
    // read before.
    return m_api.fetchNested(ApiRequest::put(apiPath({ u"settings", u"pricing" })).withBody(config), "config");
}

} // namespace oravela
