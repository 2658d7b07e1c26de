/*
 * Builds the requests for academy tracks, mentor links, support tickets and chat, platform tenants
 * and the Google Calendar connection, and passes them to the class's fetch functions. Nearly all
 * methods return the resulting task untouched, so errors surface where it is awaited. The
 * certificate lookup is the exception: it awaits inside a coroutine of its own to turn one kind of
 * failure into an empty result. Chat has an order of calls, since a session must be created before
 * its id can be used to read or send messages.
 */
#include "core/api/endpoints/academy_endpoints.h"

#include "core/api/request_failure.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString mentorLinksPath() { return apiPath({ u"mentor-links" }); }

QString ticketsPath() { return apiPath({ u"support-tickets" }); }

QString chatMessagesPath(const QString& sessionId)
{
    return apiPath({ u"support-chat", u"sessions", sessionId, u"messages" });
}

QString calendarPath() { return apiPath({ u"integrations", u"google-calendar" }); }

QString requiredUrl(const QJsonValue& body)
{
    const QJsonValue url = requireObject(body, QStringLiteral("resposta")).value(u"url");
    // A missing url, a null and a number all fail this test and throw. Without it, toString()
    // would turn them into an empty string and the caller would get an address that leads nowhere.
    // An empty text still passes: {"url": ""} returns "".
    if (!url.isString())
        throw ResponseTypeError(QStringLiteral("Resposta inesperada do servidor: \"url\" não é um texto."));
    return url.toString();
}

} // namespace

QCoro::Task<JsonList> AcademyEndpoints::getAcademyTracks() const
{
    return fetchList(ApiRequest::get(apiPath({ u"academy", u"tracks" })), QStringLiteral("tracks"));
}

QCoro::Task<QJsonObject> AcademyEndpoints::getAcademyTrack(const QString& trackId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"academy", u"tracks", trackId })));
}

QCoro::Task<std::optional<QJsonObject>> AcademyEndpoints::getAcademyTrackCertificate(const QString& trackId) const
{
    return fetchCertificate(ApiRequest::get(apiPath({ u"academy", u"tracks", trackId, u"certificate" })));
}

// The request is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary would dangle once this coroutine suspends.
QCoro::Task<std::optional<QJsonObject>> AcademyEndpoints::fetchCertificate(ApiRequest request) const
{
    try {
        // The co_await has to stay inside the try block. Handing back the inner task without
        // awaiting it would let the failure pass by the handler.
        co_return co_await fetchOptionalNested(std::move(request), QStringLiteral("data"));
    } catch (const RequestFailure& failure) {
        // A 404 means there is no certificate and ends as nullopt. Any other status, such as 500,
        // is rethrown unchanged, so a server failure is not mistaken for a missing certificate.
        if (failure.status() != 404)
            throw;
    }
    co_return std::nullopt;
}

QCoro::Task<QJsonObject> AcademyEndpoints::completeAcademyLesson(const QString& lessonId) const
{
    return fetchObject(ApiRequest::post(apiPath({ u"academy", u"lessons", lessonId, u"complete" })));
}

QCoro::Task<QJsonObject> AcademyEndpoints::getMentorLinks() const
{
    return fetchObject(ApiRequest::get(mentorLinksPath()));
}

QCoro::Task<QJsonObject> AcademyEndpoints::requestMentorLink(
    const QString& code, const QString& faceStoredFileId, const QStringList& scopes, const QString& termsVersion) const
{
    // The body states "accepted": true without asking, so call this only after the person has
    // agreed to the terms version passed in. The code, face file id and terms version are all
    // strings, and swapping them would still compile.
    return fetchObject(
        ApiRequest::post(mentorLinksPath())
            .withBody(QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("accepted"), true },
                { QStringLiteral("scopes"), QJsonArray::fromStringList(scopes) },
                { QStringLiteral("terms_version"), termsVersion },
                { QStringLiteral("face_stored_file_id"), faceStoredFileId } }));
}

QCoro::Task<QJsonObject> AcademyEndpoints::acceptMentorLink(const QString& linkId, const QString& faceStoredFileId,
    const QStringList& scopes, const QString& termsVersion) const
{
    // Carries the same consent fields as requestMentorLink but no code, because the link already
    // exists and is named in the path.
    return fetchObject(ApiRequest::post(apiPath({ u"mentor-links", linkId, u"accept" }))
                           .withBody(QJsonObject { { QStringLiteral("accepted"), true },
                               { QStringLiteral("scopes"), QJsonArray::fromStringList(scopes) },
                               { QStringLiteral("terms_version"), termsVersion },
                               { QStringLiteral("face_stored_file_id"), faceStoredFileId } }));
}

QCoro::Task<void> AcademyEndpoints::rejectMentorLink(const QString& linkId) const
{
    return fetchNothing(ApiRequest::post(apiPath({ u"mentor-links", linkId, u"reject" })));
}

QCoro::Task<QJsonObject> AcademyEndpoints::deleteMentorLink(
    const QString& linkId, const std::optional<QString>& reason) const
{
    // This DELETE has a body. Without a reason it is an object lacking that key, not one with a
    // null.
    return fetchObject(ApiRequest::del(apiPath({ u"mentor-links", linkId }))
                           .withBody(JsonBody().opt(QStringLiteral("reason"), reason).toObject()));
}

QCoro::Task<QJsonObject> AcademyEndpoints::getMentorLinkDeliverables(const QString& linkId) const
{
    return fetchObject(ApiRequest::get(apiPath({ u"mentor-links", linkId, u"deliverables" })));
}

QCoro::Task<JsonList> AcademyEndpoints::getSupportTickets() const
{
    // An answer without "tickets" reads as no tickets, not as an error.
    return fetchList(ApiRequest::get(ticketsPath()), QStringLiteral("tickets"), Absent::IsEmpty);
}

QCoro::Task<QJsonObject> AcademyEndpoints::getSupportTicket(const QString& ticketId) const
{
    return fetchNested(ApiRequest::get(apiPath({ u"support-tickets", ticketId })), QStringLiteral("ticket"));
}

QCoro::Task<QJsonObject> AcademyEndpoints::createSupportTicket(const QJsonObject& ticket) const
{
    return fetchNested(ApiRequest::post(ticketsPath()).withBody(ticket), QStringLiteral("ticket"));
}

QCoro::Task<QJsonObject> AcademyEndpoints::createSupportTicketComment(
    const QString& ticketId, const QString& body) const
{
    // The answer is read under "ticket", so the caller gets the ticket back and not the single
    // comment it added.
    return fetchNested(ApiRequest::post(apiPath({ u"support-tickets", ticketId, u"comments" }))
                           .withBody(QJsonObject { { QStringLiteral("body"), body } }),
        QStringLiteral("ticket"));
}

QCoro::Task<QJsonObject> AcademyEndpoints::createSupportChatSession() const
{
    return fetchObject(ApiRequest::post(apiPath({ u"support-chat", u"sessions" })));
}

QCoro::Task<QJsonObject> AcademyEndpoints::getSupportChatMessages(
    const QString& sessionId, const std::optional<QString>& afterId) const
{
    // For nullopt no after_id is sent at all, so the request then names no message to start from.
    return fetchObject(
        ApiRequest::get(chatMessagesPath(sessionId)).withQuery(ApiQuery().opt(QStringLiteral("after_id"), afterId)));
}

QCoro::Task<QJsonObject> AcademyEndpoints::sendSupportChatMessage(const QString& sessionId, const QString& body) const
{
    return fetchObject(
        ApiRequest::post(chatMessagesPath(sessionId)).withBody(QJsonObject { { QStringLiteral("body"), body } }));
}

QCoro::Task<JsonList> AcademyEndpoints::getPlatformTenants() const
{
    return fetchList(ApiRequest::get(apiPath({ u"platform", u"tenants" })), QStringLiteral("data"));
}

QCoro::Task<JsonList> AcademyEndpoints::getPlatformTenantUsers(const QString& tenantId) const
{
    return fetchList(ApiRequest::get(apiPath({ u"platform", u"tenants", tenantId, u"users" })), QStringLiteral("data"));
}

QCoro::Task<QJsonObject> AcademyEndpoints::platformImpersonate(const QString& tenantId, const QString& userId) const
{
    // The answer is just handed back; switching to the other user's session is up to the caller.
    return fetchObject(
        ApiRequest::post(apiPath({ u"platform", u"tenants", tenantId, u"users", userId, u"impersonate" })));
}

QCoro::Task<QJsonObject> AcademyEndpoints::getGoogleCalendarConnection() const
{
    return fetchObject(ApiRequest::get(calendarPath()));
}

QCoro::Task<QString> AcademyEndpoints::startGoogleCalendarConnection(const QString& returnTo) const
{
    // Success yields only an address and does not prove that the calendar is connected;
    // getGoogleCalendarConnection reads that state. The mapper throws when the answer has no
    // usable url, and the awaiting caller receives it.
    return fetchMapped<QString>(ApiRequest::post(apiPath({ u"integrations", u"google-calendar", u"connect" }))
                                    .withBody(JsonBody().text(QStringLiteral("return_to"), returnTo).toObject()),
        requiredUrl);
}

QCoro::Task<void> AcademyEndpoints::disconnectGoogleCalendar() const
{
    // The body is an explicit empty JSON object, which is not the same request as one without a
    // body.
    return fetchNothing(ApiRequest::del(calendarPath()).withBody(QJsonObject {}));
}

QCoro::Task<JsonList> AcademyEndpoints::getGoogleCalendarEvents(const QDateTime& from, const QDateTime& to) const
{
    // Only the calendar days are sent, the time of day is dropped: from 1 May 23:30 to 2 May 00:15
    // asks for 1 May and 2 May. The day is taken in each value's own time zone, so a UTC value
    // near midnight can name a different day than local time would. Callers that need exact hours
    // must filter the events themselves.
    return fetchList(
        ApiRequest::get(apiPath({ u"integrations", u"google-calendar", u"events" }))
            .withQuery(ApiQuery().date(QStringLiteral("from"), from.date()).date(QStringLiteral("to"), to.date())),
        QStringLiteral("events"));
}

} // namespace oravela
