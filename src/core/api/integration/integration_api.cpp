#include "core/api/integration/integration_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString webhookPath(const QString& webhookId, QStringView tail = {})
{
    return tail.isEmpty() ? apiPath({ u"settings", u"webhooks", webhookId })
                          : apiPath({ u"settings", u"webhooks", webhookId, tail });
}

QJsonObject webhookBody(const QString& name, const QString& url, const QStringList& events)
{
    return QJsonObject { { "name", name }, { "url", url }, { "events", QJsonArray::fromStringList(events) } };
}

} // namespace

const Provider<IntegrationApi> integrationApiProvider { "integrationApiProvider", areaOnHttpClient<IntegrationApi> };

IntegrationApi::IntegrationApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> IntegrationApi::getApiKeys() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"settings", u"api-keys" })), "api_keys");
}

QCoro::Task<QJsonObject> IntegrationApi::createApiKey(const QString& name) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"settings", u"api-keys" })).withBody(QJsonObject { { "name", name } }));
}

QCoro::Task<void> IntegrationApi::revokeApiKey(const QString& keyId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"settings", u"api-keys", keyId })));
}

QCoro::Task<JsonList> IntegrationApi::getWebhooks() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"settings", u"webhooks" })), "webhooks");
}

QCoro::Task<JsonList> IntegrationApi::getWebhookEvents() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"settings", u"webhooks", u"events" })), "events");
}

QCoro::Task<QJsonObject> IntegrationApi::createWebhook(
    const QString& name, const QString& url, const QStringList& events) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"settings", u"webhooks" })).withBody(webhookBody(name, url, events)));
}

QCoro::Task<QJsonObject> IntegrationApi::updateWebhook(
    const QString& webhookId, const QString& name, const QString& url, const QStringList& events, bool isActive) const
{
    QJsonObject body = webhookBody(name, url, events);
    body.insert(QStringLiteral("is_active"), isActive);
    return m_api.fetchObject(ApiRequest::put(webhookPath(webhookId)).withBody(body));
}

QCoro::Task<void> IntegrationApi::deleteWebhook(const QString& webhookId) const
{
    return m_api.fetchNothing(ApiRequest::del(webhookPath(webhookId)));
}

QCoro::Task<QJsonObject> IntegrationApi::rollWebhookSecret(const QString& webhookId) const
{
    return m_api.fetchObject(ApiRequest::post(webhookPath(webhookId, u"roll")));
}

QCoro::Task<void> IntegrationApi::testWebhook(const QString& webhookId) const
{
    return m_api.fetchNothing(ApiRequest::post(webhookPath(webhookId, u"test")));
}

QCoro::Task<JsonList> IntegrationApi::getWebhookDeliveries(const QString& webhookId) const
{
    return m_api.fetchList(ApiRequest::get(webhookPath(webhookId, u"deliveries")), "deliveries");
}

QCoro::Task<QJsonObject> IntegrationApi::getDeviceConnectors() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"settings", u"device-connectors" })));
}

QCoro::Task<QJsonObject> IntegrationApi::createDeviceConnector(const QString& name) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"settings", u"device-connectors" })).withBody(QJsonObject { { "name", name } }));
}

QCoro::Task<QString> IntegrationApi::newDeviceConnectorCode(const QString& connectorId) const
{
    return m_api.fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"settings", u"device-connectors", connectorId, u"activation-code" })),
        [](const QJsonValue& body) { return requireTextUnder(body, QStringLiteral("activation_code")); });
}

QCoro::Task<void> IntegrationApi::revokeDeviceConnector(const QString& connectorId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"settings", u"device-connectors", connectorId })));
}

QCoro::Task<JsonList> IntegrationApi::getInboundIntegrations() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"settings", u"integrations", u"inbound" })), "integrations");
}

QCoro::Task<QJsonObject> IntegrationApi::requestIntegration(const QString& system, const QString& notes) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"settings", u"integrations", u"requests" }))
                                 .withBody(JsonBody()
                                               .put("system", system)
                                               .put("direction", "inbound")
                                               .text("notes", notes.trimmed())
                                               .toObject()));
}

} // namespace oravela
