#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace oravela {

// Integration settings calls: API keys of the inbound API, webhooks, device connectors and the
// inbound integrations. Answers may hold secrets shown once (a new key's "plain_key", a webhook's
// "secret", a connector's "activation_code"): callers show them and never keep or log them.
class IntegrationApi final
{
public:
    explicit IntegrationApi(HttpClient& http);

    // API keys.
    QCoro::Task<JsonList> getApiKeys() const;
    QCoro::Task<QJsonObject> createApiKey(const QString& name) const;
    QCoro::Task<void> revokeApiKey(const QString& keyId) const;

    // Webhooks. An update always sends all four fields.
    QCoro::Task<JsonList> getWebhooks() const;
    QCoro::Task<JsonList> getWebhookEvents() const;
    QCoro::Task<QJsonObject> createWebhook(const QString& name, const QString& url, const QStringList& events) const;
    QCoro::Task<QJsonObject> updateWebhook(const QString& webhookId, const QString& name, const QString& url,
        const QStringList& events, bool isActive) const;
    QCoro::Task<void> deleteWebhook(const QString& webhookId) const;
    QCoro::Task<QJsonObject> rollWebhookSecret(const QString& webhookId) const;
    QCoro::Task<void> testWebhook(const QString& webhookId) const;
    QCoro::Task<JsonList> getWebhookDeliveries(const QString& webhookId) const;

    // Device connectors.
    QCoro::Task<QJsonObject> getDeviceConnectors() const;
    QCoro::Task<QJsonObject> createDeviceConnector(const QString& name) const;
    // A fresh activation code for reinstalling a connector; an answer without one is a wrong shape.
    QCoro::Task<QString> newDeviceConnectorCode(const QString& connectorId) const;
    QCoro::Task<void> revokeDeviceConnector(const QString& connectorId) const;

    // Inbound integrations. The notes are trimmed and sent only when any text is left.
    QCoro::Task<JsonList> getInboundIntegrations() const;
    QCoro::Task<QJsonObject> requestIntegration(const QString& system, const QString& notes = {}) const;

private:
    ApiCaller m_api;
};

extern const Provider<IntegrationApi> integrationApiProvider;

} // namespace oravela
