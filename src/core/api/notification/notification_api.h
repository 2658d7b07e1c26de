#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Notifications and their preferences, presence, the realtime address, global search, the in-app survey
// and the store-review signal.
class NotificationApi final
{
public:
    explicit NotificationApi(HttpClient& http);

    // The latest 30: {"notifications": [...], "unread_count": n}, both always present.
    QCoro::Task<QJsonObject> getNotifications() const;
    QCoro::Task<void> markNotificationRead(const QString& notificationId) const;
    QCoro::Task<void> markAllNotificationsRead() const;
    // The message is trimmed and left out when nothing is left.
    QCoro::Task<void> callAttention(qint64 userId, const QString& message) const;
    // {mine, tenant, can_manage_tenant}: the user's and the clinic's category → enabled maps.
    QCoro::Task<QJsonObject> getNotificationPreferences() const;
    // The user's whole category → enabled map.
    QCoro::Task<void> updateNotificationPreferences(const QJsonObject& preferences) const;

    // `formFactor` "tablet" or "phone"; the coordinates go as given (the caller rounds them).
    QCoro::Task<void> sendPresenceHeartbeat(const QString& formFactor,
        const std::optional<QString>& label = std::nullopt, std::optional<double> latitude = std::nullopt,
        std::optional<double> longitude = std::nullopt) const;
    // The realtime socket's address, or nothing.
    QCoro::Task<std::optional<QString>> getRealtimeUrl() const;

    // One group per kind of result; empty when the answer has none.
    QCoro::Task<JsonList> globalSearch(const QString& query) const;

    // The pending survey (at least "id"), or nothing.
    QCoro::Task<std::optional<QJsonObject>> getPendingInAppSurvey() const;
    QCoro::Task<void> snoozeInAppSurvey(const QString& surveyId) const;
    QCoro::Task<void> answerInAppSurvey(const QString& surveyId, const QJsonObject& answer) const;
    // How many appointment confirmations patients made, which decides when to ask for a store review.
    QCoro::Task<qint64> getPatientConfirmationsCount() const;

private:
    ApiCaller m_api;
};

extern const Provider<NotificationApi> notificationApiProvider;

} // namespace oravela
