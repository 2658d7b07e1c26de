/*
 * Lists automations, reads their overview, turns flows on or off and acts on single runs, with one
 * HTTP request per call. Both list methods send the request built by automationsRequest and differ
 * only in how the answer is read.
 */
#include "core/api/automation/automation_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

// Shared by both list methods, so a filter added here reaches both. The page size is fixed, and
// `page` is passed on unchecked.
ApiRequest automationsRequest(const AutomationFilter& filter, qint64 page)
{
    return ApiRequest::get(apiPath({ u"automations" }))
        .withQuery(ApiQuery()
                       .add("scope", filter.scope)
                       .opt("module", filter.module)
                       .opt("flow", filter.flow)
                       .opt("status", filter.status)
                       .opt("patient_id", filter.patientId)
                       .text("q", filter.q)
                       .add("page", page)
                       .add("per_page", AutomationApi::pageSize));
}

} // namespace

const Provider<AutomationApi> automationApiProvider { "automationApiProvider", areaOnHttpClient<AutomationApi> };

AutomationApi::AutomationApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> AutomationApi::getAutomations(const AutomationFilter& filter, qint64 page) const
{
    return m_api.fetchObject(automationsRequest(filter, page));
}

QCoro::Task<ObjectWithRecords> AutomationApi::getAutomationsWithRecords(
    const AutomationFilter& filter, qint64 page) const
{
    return m_api.fetchObjectWithRecords(automationsRequest(filter, page), QStringLiteral("data"));
}

QCoro::Task<QJsonObject> AutomationApi::getAutomationsOverview() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"automations", u"overview" })));
}

QCoro::Task<void> AutomationApi::toggleAutomationFlow(const QString& flowId, bool enabled) const
{
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"automations", u"flows", flowId })).withBody(JsonBody().put("enabled", enabled)));
}

QCoro::Task<void> AutomationApi::runAutomationAction(const QString& itemKey, const QString& action) const
{
    // Only the first colon splits the key: "rule:12:3" gives the kind "rule" and the id "12:3".
    const qsizetype colon = itemKey.indexOf(u':');
    // Thrown inside a coroutine, so the failure reaches the caller when the task is awaited, not
    // at the call.
    if (colon < 0)
        throw PlainFailure(QStringLiteral("Item de automação inválido."));
    const QString kind = itemKey.left(colon);
    const QString itemId = itemKey.mid(colon + 1);
    // The reference arguments are last read here, before the coroutine first suspends; using them
    // after the co_await would require the caller to keep them alive.
    QCoro::Task<void> sending = m_api.fetchNothing(ApiRequest::post(apiPath({ u"automations", kind, itemId, action })));
    co_await std::move(sending);
}

} // namespace oravela
