#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The clinic's WhatsApp numbers and their QR-code connection, ready messages, dispatch routes and
// attendance teams. Conversations and messages go through the inbox area.
class WhatsAppApi final
{
public:
    explicit WhatsAppApi(HttpClient& http);

    // The whole answer: the numbers under "instances", beside "unit".
    QCoro::Task<QJsonObject> getWhatsAppInstancesContext() const;
    QCoro::Task<JsonList> getWhatsAppInstances() const;
    QCoro::Task<QJsonObject> createWhatsAppInstance(const QJsonObject& instance) const;
    QCoro::Task<QJsonObject> updateWhatsAppInstance(const QString& instanceId, const QJsonObject& instance) const;
    QCoro::Task<void> deleteWhatsAppInstance(const QString& instanceId) const;
    // Without `refresh` the POST carries no body; with it, asks for a new QR code.
    QCoro::Task<QJsonObject> connectWhatsAppInstance(const QString& instanceId, bool refresh = false) const;
    QCoro::Task<QJsonObject> getWhatsAppConnectionStatus(const QString& instanceId) const;
    QCoro::Task<QJsonObject> disconnectWhatsAppInstance(const QString& instanceId) const;
    QCoro::Task<bool> getWhatsAppEvolutionConfigured() const;

    QCoro::Task<JsonList> getWhatsAppTemplates() const;
    QCoro::Task<QJsonObject> createWhatsAppTemplate(const QJsonObject& messageTemplate) const;
    QCoro::Task<QJsonObject> updateWhatsAppTemplate(
        const QString& templateId, const QJsonObject& messageTemplate) const;
    QCoro::Task<void> deleteWhatsAppTemplate(const QString& templateId) const;

    QCoro::Task<QJsonObject> getWhatsAppDispatchRoutes() const;
    // Route key → number id; a null value clears that route. Answers the routes the service now holds (a
    // route answered without a number is left out: it follows the default).
    QCoro::Task<QHash<QString, QString>> updateWhatsAppDispatchRoutes(const QJsonObject& routes) const;

    QCoro::Task<QJsonObject> getWhatsAppTeams() const;
    // Creates the team without an id, else updates it; the answer is not read.
    QCoro::Task<void> saveWhatsAppTeam(const std::optional<QString>& teamId, const QJsonObject& team) const;
    QCoro::Task<void> deleteWhatsAppTeam(const QString& teamId) const;
    // The pending request itself: the caller awaits it only to learn whether it went through.
    QCoro::Task<ApiResponse> setWhatsAppAutoAssign(bool autoAssign) const;

private:
    ApiCaller m_api;
};

extern const Provider<WhatsAppApi> whatsAppApiProvider;

} // namespace oravela
