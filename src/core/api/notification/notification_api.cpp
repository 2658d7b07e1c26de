/*
 * Sends the requests for notifications, presence, search, the in-app survey and the store-review
 * signal through m_api. Small helpers build the paths that end in an action, and two mappers
 * reshape answers whose form may vary, so that callers see a fixed shape or an empty optional. The
 * class holds no state of its own between calls.
 */
#include "core/api/notification/notification_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString notificationsPath(QStringView action) { return apiPath({ u"notifications", action }); }

QString surveyPath(const QString& surveyId, QStringView action)
{
    return apiPath({ u"in-app-survey", surveyId, action });
}

// Rebuilds the answer from scratch, so other keys the service sends are dropped. A body that is
// not an object reads as an empty one and gives {"notifications": [], "unread_count": 0} instead
// of an error.
QJsonObject notificationList(const QJsonValue& body)
{
    const QJsonObject object = body.toObject();
    return QJsonObject { { QStringLiteral("notifications"),
                             recordsUnder(object, QStringLiteral("notifications"), Absent::IsEmpty) },
        { QStringLiteral("unread_count"), readInt(object, u"unread_count", 0) } };
}

// {"data": {"id": 7}} gives the inner object. A "data" that is missing, null or a list gives
// nothing, which means no survey is waiting and is not treated as a failure.
std::optional<QJsonObject> pendingSurvey(const QJsonValue& body)
{
    const QJsonValue data = body.toObject().value(u"data");
    return data.isObject() ? std::optional<QJsonObject>(data.toObject()) : std::nullopt;
}

} // namespace

const Provider<NotificationApi> notificationApiProvider { "notificationApiProvider",
    areaOnHttpClient<NotificationApi> };

NotificationApi::NotificationApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> NotificationApi::getNotifications() const
{
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::get(apiPath({ u"notifications" })).withQuery(ApiQuery().add(QStringLiteral("limit"), 30)),
        notificationList);
}

QCoro::Task<void> NotificationApi::markNotificationRead(const QString& notificationId) const
{
    // The id sits between "notifications" and "read", so notificationsPath, which takes a single
    // segment, does not fit here.
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"notifications", notificationId, u"read" })));
}

QCoro::Task<void> NotificationApi::markAllNotificationsRead() const
{
    return m_api.fetchNothing(ApiRequest::post(notificationsPath(u"read-all")));
}

QCoro::Task<void> NotificationApi::callAttention(qint64 userId, const QString& message) const
{
    // A message of only spaces trims to nothing, and the body then carries just user_id.
    return m_api.fetchNothing(ApiRequest::post(notificationsPath(u"attention"))
                                  .withBody(JsonBody()
                                                .put(QStringLiteral("user_id"), userId)
                                                .text(QStringLiteral("message"), message.trimmed())
                                                .toObject()));
}

QCoro::Task<QJsonObject> NotificationApi::getNotificationPreferences() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"notification-preferences" })));
}

QCoro::Task<void> NotificationApi::updateNotificationPreferences(const QJsonObject& preferences) const
{
    // The map is nested under "prefs", so it must be passed bare, not already wrapped. It is the
    // whole map that is sent, not a change to one category.
    return m_api.fetchNothing(ApiRequest::put(apiPath({ u"notification-preferences" }))
                                  .withBody(JsonBody().put(QStringLiteral("prefs"), preferences).toObject()));
}

QCoro::Task<void> NotificationApi::sendPresenceHeartbeat(const QString& formFactor, const std::optional<QString>& label,
    std::optional<double> latitude, std::optional<double> longitude) const
{
    // form_factor is put in the body on every heartbeat. The label and the coordinates are
    // optional and independent of each other, so a device without a known position can still
    // report its presence.
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"presence", u"heartbeat" }))
                                  .withBody(JsonBody()
                                                .opt(QStringLiteral("label"), label)
                                                .put(QStringLiteral("form_factor"), formFactor)
                                                .opt(QStringLiteral("geo_latitude"), latitude)
                                                .opt(QStringLiteral("geo_longitude"), longitude)
                                                .toObject()));
}

QCoro::Task<std::optional<QString>> NotificationApi::getRealtimeUrl() const
{
    return m_api.fetchText(ApiRequest::get(apiPath({ u"realtime" })), QStringLiteral("url"));
}

QCoro::Task<JsonList> NotificationApi::globalSearch(const QString& query) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"search" })).withQuery(ApiQuery().add(QStringLiteral("q"), query)),
        QStringLiteral("groups"), Absent::IsEmpty);
}

QCoro::Task<std::optional<QJsonObject>> NotificationApi::getPendingInAppSurvey() const
{
    // pendingSurvey makes the answer optional, so the caller has to test it before reading the
    // survey's "id" for snoozing or answering.
    return m_api.fetchMapped<std::optional<QJsonObject>>(ApiRequest::get(apiPath({ u"in-app-survey" })), pendingSurvey);
}

QCoro::Task<void> NotificationApi::snoozeInAppSurvey(const QString& surveyId) const
{
    return m_api.fetchNothing(ApiRequest::post(surveyPath(surveyId, u"snooze")));
}

QCoro::Task<void> NotificationApi::answerInAppSurvey(const QString& surveyId, const QJsonObject& answer) const
{
    // The answer object is the whole body, without a wrapper key. This call sets its own receive
    // limit of 60 seconds, unlike the snooze above, which keeps the default options.
    return m_api.fetchNothing(ApiRequest::post(surveyPath(surveyId, u"answer"))
                                  .withBody(answer)
                                  .withOptions(CallOptions::receiveOnly(std::chrono::seconds(60))));
}

QCoro::Task<qint64> NotificationApi::getPatientConfirmationsCount() const
{
    // The number is read from the "patient_confirmations" key of the signals answer; other signals
    // in it are ignored.
    return m_api.fetchCount(
        ApiRequest::get(apiPath({ u"app-review", u"signals" })), QStringLiteral("patient_confirmations"));
}

} // namespace oravela
