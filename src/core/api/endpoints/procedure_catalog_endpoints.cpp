/*
 * Manages the procedure catalogue: the procedures themselves, their supplies, concierge flows and
 * categories, and the pricing configuration. A method assembles the path, query and body, then
 * returns the task of the inherited fetch helper that fits the reply. Bulk deletion is the
 * exception in that its answer goes through a local converter, which turns the reply into a
 * checked count. Supplies are exposed twice from one address, as a bare list and as the full
 * object, so a change to that path has to be made in both readers and in the writer.
 */
#include "core/api/endpoints/procedure_catalog_endpoints.h"

#include "core/api/request_failure.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

namespace {

// Takes at most one part after the id: "9" with u"supplies" gives settings, procedures, 9,
// supplies. Deeper paths have to call apiPath themselves.
QString procedurePath(const QString& procedureId, QStringView tail = {})
{
    return tail.isEmpty() ? apiPath({ u"settings", u"procedures", procedureId })
                          : apiPath({ u"settings", u"procedures", procedureId, tail });
}

// "deleted" of a bulk delete: 0 when absent or null; anything but a whole number is a wrong shape.
qint64 deletedCount(const QJsonValue& body)
{
    const QJsonValue value = requireObject(body, QStringLiteral("resposta")).value(u"deleted");
    // A missing key reads as Undefined and an explicit null as Null, and both must be caught
    // before the number test below, which would reject them.
    if (value.isUndefined() || value.isNull())
        return 0;
    const double number = value.toDouble();
    // A value equals its truncation only when it has no fraction: 3.0 passes and becomes 3, 2.5
    // truncates to 2 and throws. The text "3" also throws, because isDouble is false for strings.
    if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number)
        throw ResponseTypeError(
            QStringLiteral("Resposta inesperada do servidor: \"deleted\" não é um número inteiro."));
    // The integer is read from the JSON value instead of being cast from number, since a double
    // cannot hold every whole number above 2^53.
    return value.toInteger();
}

} // namespace

QCoro::Task<JsonList> ProcedureCatalogEndpoints::getProcedures(std::optional<QString> query, bool activeOnly) const
{
    // The search text stays optional and goes through text, while the active filter is a plain
    // bool given to flag.
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"procedures" }))
                         .withQuery(ApiQuery().text("q", query).flag("active", activeOnly)),
        "procedures");
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::createProcedure(const QJsonObject& procedure) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"settings", u"procedures" })).withBody(procedure));
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::updateProcedure(
    const QString& procedureId, const QJsonObject& changes) const
{
    return fetchObject(ApiRequest::put(procedurePath(procedureId)).withBody(changes));
}

QCoro::Task<void> ProcedureCatalogEndpoints::deleteProcedure(const QString& procedureId) const
{
    return fetchNothing(ApiRequest::del(procedurePath(procedureId)));
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::duplicateProcedure(const QString& procedureId) const
{
    // The copy is requested by a POST without a body; the new procedure is read from the
    // "procedure" key, unlike create and update, which take the whole reply.
    return fetchNested(ApiRequest::post(procedurePath(procedureId, u"duplicate")), "procedure");
}

QCoro::Task<qint64> ProcedureCatalogEndpoints::bulkDeleteProcedures(const QStringList& procedureIds) const
{
    // The ids go in the body as an array of strings, and one request covers them all. The result
    // is the count reported in the reply, not procedureIds.size(), so the two can differ.
    return fetchMapped<qint64>(ApiRequest::post(apiPath({ u"settings", u"procedures", u"bulk-delete" }))
                                   .withBody(QJsonObject { { "ids", QJsonArray::fromStringList(procedureIds) } }),
        &deletedCount);
}

QCoro::Task<JsonList> ProcedureCatalogEndpoints::getProcedureSupplies(const QString& procedureId) const
{
    // Keeps just the "supplies" list of the reply; use getProcedureComposition when the other
    // fields of the same answer are needed.
    return fetchList(ApiRequest::get(procedurePath(procedureId, u"supplies")), "supplies");
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::getProcedureComposition(const QString& procedureId) const
{
    // Same GET as getProcedureSupplies, but the whole object is handed back.
    return fetchObject(ApiRequest::get(procedurePath(procedureId, u"supplies")));
}

QCoro::Task<JsonList> ProcedureCatalogEndpoints::syncProcedureSupplies(const QString& procedureId,
    const JsonList& supplies, const QStringList& stockTemplateIds, const QStringList& templateExcludedItemIds) const
{
    // All three keys are present in the body even when a list is empty: no template ids are sent
    // as [], not as a missing key. Callers therefore state the full content of the three lists on
    // each call.
    const QJsonObject body {
        { "supplies", toJsonArray(supplies) },
        { "stock_template_ids", QJsonArray::fromStringList(stockTemplateIds) },
        { "template_excluded_item_ids", QJsonArray::fromStringList(templateExcludedItemIds) },
    };
    return fetchList(ApiRequest::put(procedurePath(procedureId, u"supplies")).withBody(body), "supplies");
}

QCoro::Task<JsonList> ProcedureCatalogEndpoints::getProcedureConcierge(const QString& procedureId) const
{
    return fetchList(ApiRequest::get(procedurePath(procedureId, u"concierge")), "flows");
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::saveProcedureConcierge(
    const QString& procedureId, const QJsonObject& flow) const
{
    // This path holds no flow key, unlike the one for resetting, so whatever tells flows apart has
    // to be inside the flow object. The listing uses "flows", this reply "flow".
    return fetchNested(ApiRequest::put(procedurePath(procedureId, u"concierge")).withBody(flow), "flow");
}

QCoro::Task<void> ProcedureCatalogEndpoints::resetProcedureConcierge(
    const QString& procedureId, const QString& flowKey) const
{
    // The flow key is a second part after the id, one more than procedurePath accepts, so the path
    // is written out.
    return fetchNothing(ApiRequest::del(apiPath({ u"settings", u"procedures", procedureId, u"concierge", flowKey })));
}

QCoro::Task<JsonList> ProcedureCatalogEndpoints::getProcedureCategories() const
{
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"procedure-categories" })), "categories");
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::createProcedureCategory(const QJsonObject& category) const
{
    return fetchNested(
        ApiRequest::post(apiPath({ u"settings", u"procedure-categories" })).withBody(category), "category");
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::updateProcedureCategory(
    const QString& categoryId, const QJsonObject& category) const
{
    // Categories have a settings area of their own next to procedures, so procedurePath does not
    // apply to them.
    return fetchNested(
        ApiRequest::put(apiPath({ u"settings", u"procedure-categories", categoryId })).withBody(category), "category");
}

QCoro::Task<void> ProcedureCatalogEndpoints::deleteProcedureCategory(const QString& categoryId, bool cascade) const
{
    // The cascade choice travels in the query string, as this DELETE is sent without a body.
    return fetchNothing(ApiRequest::del(apiPath({ u"settings", u"procedure-categories", categoryId }))
                            .withQuery(ApiQuery().flag("cascade", cascade)));
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::getPricingConfig() const
{
    return fetchNested(ApiRequest::get(apiPath({ u"settings", u"pricing" })), "config");
}

QCoro::Task<QJsonObject> ProcedureCatalogEndpoints::updatePricingConfig(const QJsonObject& config) const
{
    // Pricing is a single object without an id; reading and writing both unwrap "config", so the
    // returned value has the same shape as the one read.
    return fetchNested(ApiRequest::put(apiPath({ u"settings", u"pricing" })).withBody(config), "config");
}

} // namespace oravela
