/*
 * Turns calls for API keys, webhooks, device connectors and inbound integrations into HTTP
 * requests below the "settings" path. The methods hold no state of their own: each builds a path
 * with apiPath, adds a JSON body where one is needed, and returns the task from an inherited fetch
 * helper. None of them uses co_await, so they run as plain functions and the reference arguments
 * are read while the request is being built. The helper chosen, together with the key given to it,
 * fixes which part of the reply the caller receives.
 */
#include "core/api/endpoints/integration_endpoints.h"

#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Gives the path of one webhook, or of something below it. For id "7" the segments are settings,
// webhooks, 7, and with the tail "roll" that word follows as a fourth.
QString webhookPath(const QString& webhookId, QStringView tail = {})
{
    // The empty tail needs its own branch, because otherwise an empty fourth segment would be
    // handed to apiPath.
    return tail.isEmpty() ? apiPath({ u"settings", u"webhooks", webhookId })
                          : apiPath({ u"settings", u"webhooks", webhookId, tail });
}

// Shared by create and update so that both send the same three fields. An empty event list still
// goes out, as an empty array.
QJsonObject webhookBody(const QString& name, const QString& url, const QStringList& events)
{
    return QJsonObject { { "name", name }, { "url", url }, { "events", QJsonArray::fromStringList(events) } };
}

QString activationCode(const QJsonValue& body)
{
    const QJsonValue code = requireObject(body, QStringLiteral("resposta")).value(u"activation_code");
    // A missing key reads as undefined and so fails this test just as null or a number does. An
    // empty string passes and is returned as it is.
    if (!code.isString())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"activation_code\" não é um texto."));
    return code.toString();
}

} // namespace

QCoro::Task<JsonList> IntegrationEndpoints::getApiKeys() const
{
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"api-keys" })), "api_keys");
}

QCoro::Task<QJsonObject> IntegrationEndpoints::createApiKey(const QString& name) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"settings", u"api-keys" })).withBody(QJsonObject { { "name", name } }));
}

QCoro::Task<void> IntegrationEndpoints::revokeApiKey(const QString& keyId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"settings", u"api-keys", keyId })));
}

QCoro::Task<JsonList> IntegrationEndpoints::getWebhooks() const
{
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"webhooks" })), "webhooks");
}

QCoro::Task<JsonList> IntegrationEndpoints::getWebhookEvents() const
{
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"webhooks", u"events" })), "events");
}

QCoro::Task<QJsonObject> IntegrationEndpoints::createWebhook(
    const QString& name, const QString& url, const QStringList& events) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"settings", u"webhooks" })).withBody(webhookBody(name, url, events)));
}

QCoro::Task<QJsonObject> IntegrationEndpoints::updateWebhook(
    const QString& webhookId, const QString& name, const QString& url, const QStringList& events, bool isActive) const
{
    QJsonObject body = webhookBody(name, url, events);
    // The active flag is sent on updates only, on top of the shared body. Callers must pass the
    // current value when they change just the name, since false is sent as readily as true.
    body.insert(QStringLiteral("is_active"), isActive);
    return fetchObject(ApiRequest::put(webhookPath(webhookId)).withBody(body));
}

QCoro::Task<void> IntegrationEndpoints::deleteWebhook(const QString& webhookId) const
{
    return fetchNothing(ApiRequest::del(webhookPath(webhookId)));
}

QCoro::Task<QJsonObject> IntegrationEndpoints::rollWebhookSecret(const QString& webhookId) const
{
    return fetchObject(ApiRequest::post(webhookPath(webhookId, u"roll")));
}

QCoro::Task<void> IntegrationEndpoints::testWebhook(const QString& webhookId) const
{
    return fetchNothing(ApiRequest::post(webhookPath(webhookId, u"test")));
}

QCoro::Task<JsonList> IntegrationEndpoints::getWebhookDeliveries(const QString& webhookId) const
{
    return fetchList(ApiRequest::get(webhookPath(webhookId, u"deliveries")), "deliveries");
}

QCoro::Task<QJsonObject> IntegrationEndpoints::getDeviceConnectors() const
{
    return fetchObject(ApiRequest::get(apiPath({ u"settings", u"device-connectors" })));
}

QCoro::Task<QJsonObject> IntegrationEndpoints::createDeviceConnector(const QString& name) const
{
    return fetchObject(
        ApiRequest::post(apiPath({ u"settings", u"device-connectors" })).withBody(QJsonObject { { "name", name } }));
}

QCoro::Task<QString> IntegrationEndpoints::newDeviceConnectorCode(const QString& connectorId) const
{
    // The reply is reduced to the bare code by activationCode, so a reply without a text code ends
    // in ResponseTypeError instead of an empty result.
    return fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"settings", u"device-connectors", connectorId, u"activation-code" })),
        &activationCode);
}

QCoro::Task<void> IntegrationEndpoints::revokeDeviceConnector(const QString& connectorId) const
{
    return fetchNothing(ApiRequest::del(apiPath({ u"settings", u"device-connectors", connectorId })));
}

QCoro::Task<JsonList> IntegrationEndpoints::getInboundIntegrations() const
{
    return fetchList(ApiRequest::get(apiPath({ u"settings", u"integrations", u"inbound" })), "integrations");
}

QCoro::Task<QJsonObject> IntegrationEndpoints::requestIntegration(const QString& system, const QString& notes) const
{
    // The direction is fixed here and not open to the caller. Notes are trimmed first, so notes
    // made only of spaces reach text() as an empty string.
    return fetchObject(ApiRequest::post(apiPath({ u"settings", u"integrations", u"requests" }))
                           .withBody(JsonBody()
                                         .put("system", system)
                                         .put("direction", "inbound")
                                         .text("notes", notes.trimmed())
                                         .toObject()));
}

} // namespace oravela
