#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The academy, mentorship links, support tickets and chat, the platform administration console and the
// Google Calendar connection. Ids are texts.
class AcademyApi final
{
public:
    explicit AcademyApi(HttpClient& http);

    QCoro::Task<JsonList> getAcademyTracks() const;
    // {track: {lessons, progress_pct, ...}}.
    QCoro::Task<QJsonObject> getAcademyTrack(const QString& trackId) const;
    // nullopt while the track has no certificate yet (including a 404 answer).
    QCoro::Task<std::optional<QJsonObject>> getAcademyTrackCertificate(const QString& trackId) const;
    QCoro::Task<QJsonObject> completeAcademyLesson(const QString& lessonId) const;

    // {links, consent, is_owner}.
    QCoro::Task<QJsonObject> getMentorLinks() const;
    QCoro::Task<QJsonObject> requestMentorLink(const QString& code, const QString& faceStoredFileId,
        const QStringList& scopes, const QString& termsVersion) const;
    QCoro::Task<QJsonObject> acceptMentorLink(const QString& linkId, const QString& faceStoredFileId,
        const QStringList& scopes, const QString& termsVersion) const;
    QCoro::Task<void> rejectMentorLink(const QString& linkId) const;
    QCoro::Task<QJsonObject> deleteMentorLink(
        const QString& linkId, const std::optional<QString>& reason = std::nullopt) const;
    QCoro::Task<QJsonObject> getMentorLinkDeliverables(const QString& linkId) const;

    QCoro::Task<JsonList> getSupportTickets() const;
    // The ticket methods answer the ticket under "ticket" (required).
    QCoro::Task<QJsonObject> getSupportTicket(const QString& ticketId) const;
    // The composer's map is sent unchanged.
    QCoro::Task<QJsonObject> createSupportTicket(const QJsonObject& ticket) const;
    QCoro::Task<QJsonObject> createSupportTicketComment(const QString& ticketId, const QString& body) const;

    // The user's open chat session, or a new one.
    QCoro::Task<QJsonObject> createSupportChatSession() const;
    // {messages, session}; only messages after `afterId` when given.
    QCoro::Task<QJsonObject> getSupportChatMessages(
        const QString& sessionId, const std::optional<QString>& afterId = std::nullopt) const;
    QCoro::Task<QJsonObject> sendSupportChatMessage(const QString& sessionId, const QString& body) const;

    QCoro::Task<JsonList> getPlatformTenants() const;
    QCoro::Task<JsonList> getPlatformTenantUsers(const QString& tenantId) const;
    // Answers an authentication reply for a support session as that user.
    QCoro::Task<QJsonObject> platformImpersonate(const QString& tenantId, const QString& userId) const;

    // {available, connection}.
    QCoro::Task<QJsonObject> getGoogleCalendarConnection() const;
    // The authorisation page to open in the system browser.
    QCoro::Task<QString> startGoogleCalendarConnection(const QString& returnTo) const;
    QCoro::Task<void> disconnectGoogleCalendar() const;
    // Events of the days of `from` to `to`, each day taken in the time zone of its own bound.
    QCoro::Task<JsonList> getGoogleCalendarEvents(const QDateTime& from, const QDateTime& to) const;

private:
    QCoro::Task<std::optional<QJsonObject>> fetchCertificate(ApiRequest request) const;

    ApiCaller m_api;
};

extern const Provider<AcademyApi> academyApiProvider;

} // namespace oravela
