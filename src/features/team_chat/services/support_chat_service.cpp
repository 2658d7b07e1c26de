/*
 * Wraps the support chat calls of the academy API and reads their replies. A caller gets a session
 * first, then passes its id to sendMessage and pollMessages, giving each poll the lastId of the
 * one before. A bad session reply throws when the session is asked for, but a poll reply is read
 * leniently by readPoll, which counts what it had to leave out.
 */
#include "features/team_chat/services/support_chat_service.h"

#include "core/api/academy/academy_api.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace oravela {

namespace {

Q_LOGGING_CATEGORY(supportChatLog, "oravela.support_chat")

} // namespace

const Provider<SupportChatService> supportChatServiceProvider { "supportChatServiceProvider",
    [](ProviderScope& scope) { return std::make_unique<SupportChatService>(scope.read(academyApiProvider)); } };

// Only a reference is kept, so the API object must outlive the service and its unfinished tasks.
SupportChatService::SupportChatService(AcademyApi& api)
    : m_api(api)
{
}

QCoro::Task<SupportChatSession> SupportChatService::createOrGetSession() const
{
    const QJsonObject reply = co_await m_api.createSupportChatSession();
    const std::optional<SupportChatSession> session = SupportChatSession::fromJson(reply);
    if (!session)
        throw ResponseTypeError(QStringLiteral("support chat session"));
    co_return *session;
}

// The arguments are taken by value because the coroutine's frame must own them while it is
// suspended and the caller's own may be gone.
QCoro::Task<SupportChatPoll> SupportChatService::pollMessages(QString sessionId, std::optional<QString> afterId) const
{
    const QJsonObject reply = co_await m_api.getSupportChatMessages(sessionId, afterId);
    co_return readPoll(reply);
}

QCoro::Task<void> SupportChatService::sendMessage(QString sessionId, QString text) const
{
    co_await m_api.sendSupportChatMessage(sessionId, text);
}

SupportChatPoll SupportChatService::readPoll(const QJsonObject& reply)
{
    SupportChatPoll poll;
    // A missing "messages", or one that is not an array, reads as an empty array: the poll then
    // has no messages, no lastId and nothing skipped.
    for (const QJsonValue& element : reply.value(u"messages").toArray()) {
        const QJsonObject json = element.toObject();
        // This comes before the message is parsed, so a skipped element still moves lastId on. An
        // element without a readable id leaves the earlier one standing.
        if (const std::optional<QString> id = jsonIdAsString(json.value(u"id")))
            poll.lastId = id;
        // toObject gives an empty object for anything else, so the element's type is checked
        // before it may count as a message.
        const std::optional<SupportChatMessage> message
            = element.isObject() ? SupportChatMessage::fromJson(json) : std::nullopt;
        if (message)
            poll.messages.append(*message);
        else
            ++poll.skipped;
    }
    if (poll.skipped > 0)
        qCInfo(supportChatLog) << "skipped" << poll.skipped << "support chat messages of a wrong shape";
    const QJsonValue session = reply.value(u"session");
    if (session.isObject())
        poll.session = SupportChatSession::fromJson(session.toObject());
    return poll;
}

} // namespace oravela
