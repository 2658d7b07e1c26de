/*
 * Maps each call to one HTTP request: a path from apiPath, a query or body where needed, and an
 * ApiCaller fetch that decides how the reply is read. Some calls take the whole reply object,
 * others the part under a named key, and a few no value at all. The class keeps no state besides
 * its caller, so no call here relies on an earlier one. Failures reach whoever awaits the task;
 * the certificate lookup alone catches one, to turn a 404 into an empty result.
 */
#include "core/api/academy/academy_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString mentorLinksPath() { return apiPath({ u"mentor-links" }); }

QString ticketsPath() { return apiPath({ u"support-tickets" }); }

// Reading and sending share this path and differ only in the verb. Session "12" gives the segments
// support-chat, sessions, 12, messages.
QString chatMessagesPath(const QString& sessionId)
{
    return apiPath({ u"support-chat", u"sessions", sessionId, u"messages" });
}

QString calendarPath() { return apiPath({ u"integrations", u"google-calendar" }); }

} // namespace

const Provider<AcademyApi> academyApiProvider { "academyApiProvider", areaOnHttpClient<AcademyApi> };

AcademyApi::AcademyApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> AcademyApi::getAcademyTracks() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"academy", u"tracks" })), QStringLiteral("tracks"));
}

QCoro::Task<QJsonObject> AcademyApi::getAcademyTrack(const QString& trackId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"academy", u"tracks", trackId })));
}

QCoro::Task<std::optional<QJsonObject>> AcademyApi::getAcademyTrackCertificate(const QString& trackId) const
{
    // The path is built before the coroutine starts, so trackId is no longer needed once this call
    // returns, even while the request is still running.
    return fetchCertificate(ApiRequest::get(apiPath({ u"academy", u"tracks", trackId, u"certificate" })));
}

// This is a coroutine, so it takes the request by value: the parameter then lives in the
// coroutine's frame across the suspension. A reference would be left pointing at the caller's
// temporary.
QCoro::Task<std::optional<QJsonObject>> AcademyApi::fetchCertificate(ApiRequest request) const
{
    try {
        // The co_await has to stay inside the try. If the task were handed back without awaiting
        // it, its failure would be thrown in the caller, past the catch below.
        co_return co_await m_api.fetchOptionalNested(std::move(request), QStringLiteral("data"));
    } catch (const RequestFailure& failure) {
        // A 404 falls through to the nullopt at the end. Another status, such as 500, is rethrown
        // as the same exception, so a server fault is not mistaken for a missing certificate.
        if (failure.status() != 404)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<QJsonObject> AcademyApi::completeAcademyLesson(const QString& lessonId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"academy", u"lessons", lessonId, u"complete" })));
}

QCoro::Task<QJsonObject> AcademyApi::getMentorLinks() const
{
    return m_api.fetchObject(ApiRequest::get(mentorLinksPath()));
}

QCoro::Task<QJsonObject> AcademyApi::requestMentorLink(
    const QString& code, const QString& faceStoredFileId, const QStringList& scopes, const QString& termsVersion) const
{
    // "accepted" is fixed to true and has no parameter, so making this call states the user's
    // consent to the given scopes and terms version. An empty scope list is still sent, as []. The
    // face goes as the id of a stored file, which must exist before the call.
    return m_api.fetchObject(
        ApiRequest::post(mentorLinksPath())
            .withBody(QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("accepted"), true },
                { QStringLiteral("scopes"), QJsonArray::fromStringList(scopes) },
                { QStringLiteral("terms_version"), termsVersion },
                { QStringLiteral("face_stored_file_id"), faceStoredFileId } }));
}

QCoro::Task<QJsonObject> AcademyApi::acceptMentorLink(const QString& linkId, const QString& faceStoredFileId,
    const QStringList& scopes, const QString& termsVersion) const
{
    // Carries the same consent fields as requestMentorLink, but the link is named by its id in the
    // path, so no code is sent.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"mentor-links", linkId, u"accept" }))
                                 .withBody(QJsonObject { { QStringLiteral("accepted"), true },
                                     { QStringLiteral("scopes"), QJsonArray::fromStringList(scopes) },
                                     { QStringLiteral("terms_version"), termsVersion },
                                     { QStringLiteral("face_stored_file_id"), faceStoredFileId } }));
}

QCoro::Task<void> AcademyApi::rejectMentorLink(const QString& linkId) const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"mentor-links", linkId, u"reject" })));
}

QCoro::Task<QJsonObject> AcademyApi::deleteMentorLink(const QString& linkId, const std::optional<QString>& reason) const
{
    // The reason travels in the body of the DELETE. Without one the key is left out and the body
    // is an empty object.
    return m_api.fetchObject(ApiRequest::del(apiPath({ u"mentor-links", linkId }))
                                 .withBody(JsonBody().opt(QStringLiteral("reason"), reason).toObject()));
}

QCoro::Task<QJsonObject> AcademyApi::getMentorLinkDeliverables(const QString& linkId) const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"mentor-links", linkId, u"deliverables" })));
}

QCoro::Task<JsonList> AcademyApi::getSupportTickets() const
{
    // A reply without "tickets" counts as an empty list, not as an error.
    return m_api.fetchList(ApiRequest::get(ticketsPath()), QStringLiteral("tickets"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> AcademyApi::getSupportTicket(const QString& ticketId) const
{
    return m_api.fetchNested(ApiRequest::get(apiPath({ u"support-tickets", ticketId })), QStringLiteral("ticket"));
}

QCoro::Task<QJsonObject> AcademyApi::createSupportTicket(const QJsonObject& ticket) const
{
    return m_api.fetchNested(ApiRequest::post(ticketsPath()).withBody(ticket), QStringLiteral("ticket"));
}

QCoro::Task<QJsonObject> AcademyApi::createSupportTicketComment(const QString& ticketId, const QString& body) const
{
    // The reply is read from "ticket", so the caller gets the whole ticket back, not just the
    // comment added.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"support-tickets", ticketId, u"comments" }))
                                 .withBody(QJsonObject { { QStringLiteral("body"), body } }),
        QStringLiteral("ticket"));
}

QCoro::Task<QJsonObject> AcademyApi::createSupportChatSession() const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"support-chat", u"sessions" })));
}

QCoro::Task<QJsonObject> AcademyApi::getSupportChatMessages(
    const QString& sessionId, const std::optional<QString>& afterId) const
{
    // Without afterId the key is left out and the query is empty. To continue from a known
    // message, pass its id: "42" sends after_id=42.
    return m_api.fetchObject(
        ApiRequest::get(chatMessagesPath(sessionId)).withQuery(ApiQuery().opt(QStringLiteral("after_id"), afterId)));
}

QCoro::Task<QJsonObject> AcademyApi::sendSupportChatMessage(const QString& sessionId, const QString& body) const
{
    return m_api.fetchObject(
        ApiRequest::post(chatMessagesPath(sessionId)).withBody(QJsonObject { { QStringLiteral("body"), body } }));
}

QCoro::Task<JsonList> AcademyApi::getPlatformTenants() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"platform", u"tenants" })), QStringLiteral("data"));
}

QCoro::Task<JsonList> AcademyApi::getPlatformTenantUsers(const QString& tenantId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"platform", u"tenants", tenantId, u"users" })), QStringLiteral("data"));
}

QCoro::Task<QJsonObject> AcademyApi::platformImpersonate(const QString& tenantId, const QString& userId) const
{
    // Both ids are texts and sit in the path, so swapping them still compiles. The tenant comes
    // first, then the user within it.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"platform", u"tenants", tenantId, u"users", userId, u"impersonate" })));
}

QCoro::Task<QJsonObject> AcademyApi::getGoogleCalendarConnection() const
{
    return m_api.fetchObject(ApiRequest::get(calendarPath()));
}

QCoro::Task<QString> AcademyApi::startGoogleCalendarConnection(const QString& returnTo) const
{
    // The mapping reduces the reply to the text under "url". An empty returnTo is not sent at all,
    // because text() skips empty values.
    return m_api.fetchMapped<QString>(ApiRequest::post(apiPath({ u"integrations", u"google-calendar", u"connect" }))
                                          .withBody(JsonBody().text(QStringLiteral("return_to"), returnTo).toObject()),
        [](const QJsonValue& body) { return requireTextUnder(body, QStringLiteral("url")); });
}

QCoro::Task<void> AcademyApi::disconnectGoogleCalendar() const
{
    // Uses the same path as reading the connection, and sends an explicit empty object as the
    // body.
    return m_api.fetchNothing(ApiRequest::del(calendarPath()).withBody(QJsonObject {}));
}

QCoro::Task<JsonList> AcademyApi::getGoogleCalendarEvents(const QDateTime& from, const QDateTime& to) const
{
    // Only the calendar dates are sent and the times are dropped. From 23:30 on 5 March to 00:10
    // on 6 March asks for 5 to 6 March, although the span is 40 minutes.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"integrations", u"google-calendar", u"events" }))
            .withQuery(ApiQuery().date(QStringLiteral("from"), from.date()).date(QStringLiteral("to"), to.date())),
        QStringLiteral("events"));
}

} // namespace oravela
