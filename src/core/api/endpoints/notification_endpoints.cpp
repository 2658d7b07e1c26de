/*
 * Builds the requests for notifications, presence, the realtime address, search, the in-app survey
 * and a count of patient confirmations. Small path helpers cover actions on notifications and
 * surveys, and two reader functions turn loosely shaped replies into values the caller can use
 * without checks. Those readers accept missing data as "nothing there". The methods keep no state
 * and return the task of the inherited fetch helper directly.
 */
#include "core/api/endpoints/notification_endpoints.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString notificationsPath(QStringView action)
{
    return apiPath({u"notifications", action});
}

// The survey id comes before the action, so snoozing and answering refer to the survey that
// getPendingInAppSurvey returned.
QString surveyPath(const QString& surveyId, QStringView action)
{
    return apiPath({u"in-app-survey", surveyId, action});
}

QJsonObject notificationList(const QJsonValue& body)
{
    // A body that is not an object turns into an empty one here, and the lines below then supply
    // an empty list and a count of 0. The result therefore has both keys whenever this function
    // returns.
    const QJsonObject object = body.toObject();
    const JsonList notifications =
        requireList(object.value(u"notifications"), QStringLiteral("notifications"), ApiClientBase::Absent::IsEmpty);
    // The count is read from the reply and not worked out from the list, so it can be larger than
    // the number of entries received.
    return QJsonObject{{QStringLiteral("notifications"), toJsonArray(notifications)},
                       {QStringLiteral("unread_count"), readInt(object, u"unread_count", 0)}};
}

std::optional<QJsonObject> pendingSurvey(const QJsonValue& body)
{
    const QJsonValue data = body.toObject().value(u"data");
    // A missing survey, a null one and a body of the wrong shape all give nullopt. An empty object
    // under "data" still counts as a survey, so callers must not rely on its fields being there.
    return data.isObject() ? std::optional<QJsonObject>(data.toObject()) : std::nullopt;
}

} // namespace

QCoro::Task<QJsonObject> NotificationEndpoints::getNotifications() const
{
    // The request sets a limit of 30 and offers no way to ask for more, so the result is the list
    // for a panel and not the full history.
    return fetchMapped<QJsonObject>(
        ApiRequest::get(apiPath({u"notifications"})).withQuery(ApiQuery().add(QStringLiteral("limit"), 30)),
        notificationList);
}

QCoro::Task<void> NotificationEndpoints::markNotificationRead(const QString& notificationId) const
{
    return fetchNothing(ApiRequest::post(apiPath({u"notifications", notificationId, u"read"})));
}

QCoro::Task<void> NotificationEndpoints::markAllNotificationsRead() const
{
    // "read-all" stands in the place where a single notification has its id.
    return fetchNothing(ApiRequest::post(notificationsPath(u"read-all")));
}

QCoro::Task<void> NotificationEndpoints::callAttention(qint64 userId, const QString& message) const
{
    // The message is trimmed before text() receives it, so one made only of spaces arrives there
    // as an empty string.
    return fetchNothing(ApiRequest::post(notificationsPath(u"attention"))
                            .withBody(JsonBody()
                                          .put(QStringLiteral("user_id"), userId)
                                          .text(QStringLiteral("message"), message.trimmed())
                                          .toObject()));
}

QCoro::Task<QJsonObject> NotificationEndpoints::getNotificationPreferences() const
{
    return fetchObject(ApiRequest::get(apiPath({u"notification-preferences"})));
}

QCoro::Task<void> NotificationEndpoints::updateNotificationPreferences(const QJsonObject& preferences) const
{
    // The preferences are wrapped under "prefs", whereas the getter names no key for its reply.
    // Pass the bare preferences here, not an object that is already wrapped.
    return fetchNothing(ApiRequest::put(apiPath({u"notification-preferences"}))
                            .withBody(JsonBody().put(QStringLiteral("prefs"), preferences).toObject()));
}

QCoro::Task<void> NotificationEndpoints::sendPresenceHeartbeat(const QString& formFactor,
                                                               const std::optional<QString>& label,
                                                               std::optional<double> latitude,
                                                               std::optional<double> longitude) const
{
    // The form factor is required, while the label and the two coordinates are each optional on
    // their own. A coordinate of 0 is a real value; only nullopt means that it is not known.
    return fetchNothing(ApiRequest::post(apiPath({u"presence", u"heartbeat"}))
                            .withBody(JsonBody()
                                          .opt(QStringLiteral("label"), label)
                                          .put(QStringLiteral("form_factor"), formFactor)
                                          .opt(QStringLiteral("geo_latitude"), latitude)
                                          .opt(QStringLiteral("geo_longitude"), longitude)
                                          .toObject()));
}

QCoro::Task<std::optional<QString>> NotificationEndpoints::getRealtimeUrl() const
{
    // The result is optional, so callers need a path for running without a realtime address.
    return fetchText(ApiRequest::get(apiPath({u"realtime"})), QStringLiteral("url"));
}

QCoro::Task<JsonList> NotificationEndpoints::globalSearch(const QString& query) const
{
    // The query text is sent as typed, without trimming. A reply with no "groups" is read as no
    // matches and not as an error.
    return fetchList(ApiRequest::get(apiPath({u"search"})).withQuery(ApiQuery().add(QStringLiteral("q"), query)),
                     QStringLiteral("groups"), Absent::IsEmpty);
}

QCoro::Task<std::optional<QJsonObject>> NotificationEndpoints::getPendingInAppSurvey() const
{
    // The result type is spelled out because it is itself an optional: an empty one means that no
    // survey is waiting.
    return fetchMapped<std::optional<QJsonObject>>(ApiRequest::get(apiPath({u"in-app-survey"})), pendingSurvey);
}

QCoro::Task<void> NotificationEndpoints::snoozeInAppSurvey(const QString& surveyId) const
{
    return fetchNothing(ApiRequest::post(surveyPath(surveyId, u"snooze")));
}

QCoro::Task<void> NotificationEndpoints::answerInAppSurvey(const QString& surveyId, const QJsonObject& answer) const
{
    // This call sets its own receive time of 60 seconds, which the other posts here do not do. The
    // answer object is sent unwrapped.
    return fetchNothing(ApiRequest::post(surveyPath(surveyId, u"answer"))
                            .withBody(answer)
                            .withOptions(CallOptions::receiveOnly(std::chrono::seconds(60))));
}

QCoro::Task<qint64> NotificationEndpoints::getPatientConfirmationsCount() const
{
    return fetchCount(ApiRequest::get(apiPath({u"app-review", u"signals"})), QStringLiteral("patient_confirmations"));
}

} // namespace oravela
