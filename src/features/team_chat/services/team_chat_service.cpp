/*
 * Sends the chat's requests through TeamChatApi and FileApi and turns the replies into records.
 * Lists go through teamChatRecordsOf, which drops a bad element and goes on. A reply holding a
 * single record goes straight to fromJson, so there a ResponseTypeError reaches the caller. Calls
 * whose result needs no conversion hand back the API's own task.
 */
#include "features/team_chat/services/team_chat_service.h"

#include "core/api/file/file_api.h"
#include "core/api/request_failure.h"
#include "core/api/team_chat/team_chat_api.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace oravela {

namespace {

Q_LOGGING_CATEGORY(teamChatLog, "oravela.team_chat")

// Each element becomes a record; one the service sent in a wrong shape is logged and left out.
template <typename Record> QList<Record> teamChatRecordsOf(const QJsonValue& list, const char* what)
{
    QList<Record> records;
    // A value that is not an array gives no elements, so a caller that must tell a wrong answer
    // from an empty list checks before calling, as listConversations does.
    for (const QJsonValue& element : list.toArray()) {
        // The try sits inside the loop so that one bad element does not end the reading of the
        // rest. Only ResponseTypeError is caught; another exception still fails the whole list.
        try {
            if (!element.isObject())
                throw ResponseTypeError(QString::fromLatin1(what));
            records.append(Record::fromJson(element.toObject()));
        } catch (const ResponseTypeError& error) {
            qCInfo(teamChatLog).noquote() << "skipped one" << what << "of a wrong shape:" << error.what();
        }
    }
    return records;
}

} // namespace

const Provider<TeamChatService> teamChatServiceProvider { "teamChatServiceProvider",
    [](ProviderScope& scope) {
        return std::make_unique<TeamChatService>(scope.read(teamChatApiProvider), scope.read(fileApiProvider));
    } };

// Both references must stay valid for as long as the service and its running tasks.
TeamChatService::TeamChatService(TeamChatApi& api, FileApi& files)
    : m_api(api)
    , m_files(files)
{
}

QCoro::Task<TeamChatConversationList> TeamChatService::listConversations() const
{
    const QJsonObject reply = co_await m_api.getTeamChatConversations();
    const QJsonValue listed = reply.value(u"conversations");
    // Only an element may be passed over: a list that is not one is a wrong answer, not an empty chat.
    if (!listed.isArray() && !listed.isUndefined() && !listed.isNull())
        throw ResponseTypeError(QStringLiteral("conversations"));
    TeamChatConversationList list;
    list.conversations = teamChatRecordsOf<TeamChatConversation>(listed, "conversation");
    // The total is the service's own figure and not a sum over the list, so it can count
    // conversations that were skipped above. Without a readable number it is 0.
    list.totalUnread = jsonIdAsInt(reply.value(u"total_unread")).value_or(0);
    co_return list;
}

QCoro::Task<TeamChatMessageList> TeamChatService::messages(QString conversationId, std::optional<QString> before) const
{
    // The page is held in a local of the coroutine, and its messages are put back into a JSON
    // array so that they pass through the same skipping reader as the conversations.
    const TeamChatMessagePage page = co_await m_api.getTeamChatConversationMessages(conversationId, before);
    TeamChatMessageList list;
    list.messages = teamChatRecordsOf<TeamChatMessage>(toJsonArray(page.messages), "message");
    list.unreadCount = page.unreadCount;
    co_return list;
}

QCoro::Task<void> TeamChatService::markRead(const QString& conversationId) const
{
    // This is a plain function and not a coroutine: it has no frame of its own that would keep the
    // reference across a suspension. Adding a co_await here would call for taking the id by value,
    // as messages and send do.
    return m_api.markTeamChatConversationRead(conversationId);
}

QCoro::Task<TeamChatMessage> TeamChatService::send(
    QString conversationId, QString body, std::optional<QString> storedFileId) const
{
    const QJsonObject created = co_await m_api.sendTeamChatConversationMessage(conversationId, body, storedFileId);
    // An exception from this line means that the reply could not be read, not that the request
    // failed: the API call has already completed by then.
    co_return TeamChatMessage::fromJson(created);
}

QCoro::Task<QString> TeamChatService::uploadMedia(QByteArray bytes, QString fileName, QString mimeType) const
{
    // The bytes are moved along rather than shared, which leaves this function's parameters spent
    // after the call.
    return uploadStoredFileFromBytes(
        m_files, std::move(bytes), std::move(fileName), std::move(mimeType), QStringLiteral("team_chat_media"));
}

QCoro::Task<void> TeamChatService::nudge(const QString& conversationId) const
{
    return m_api.nudgeTeamChatConversation(conversationId);
}

// Members stay raw JSON and are not checked here, so their readers must cope with missing fields,
// as mentionCandidates does with the id.
QCoro::Task<JsonList> TeamChatService::members() const { return m_api.getTeamChatMembers(); }

QCoro::Task<TeamChatConversation> TeamChatService::createGroup(
    QString name, QList<qint64> memberIds, std::optional<QJsonObject> extra) const
{
    // Name, members and extra fields are handed to the API as given. An empty name or member list
    // is not refused here.
    const QJsonObject created = co_await m_api.createTeamChatGroup(name, memberIds, extra);
    co_return TeamChatConversation::fromJson(created);
}

QCoro::Task<void> TeamChatService::leave(const QString& conversationId) const
{
    return m_api.leaveTeamChatConversation(conversationId);
}

QCoro::Task<TeamChatConversation> TeamChatService::addMembers(QString conversationId, QList<qint64> memberIds) const
{
    const QJsonObject updated = co_await m_api.addTeamChatMembers(conversationId, memberIds);
    // The reply is read as a full conversation, so the caller can replace its own copy instead of
    // listing again.
    co_return TeamChatConversation::fromJson(updated);
}

QCoro::Task<void> TeamChatService::removeMember(const QString& conversationId, qint64 userId) const
{
    return m_api.removeTeamChatMember(conversationId, userId);
}

QCoro::Task<TeamChatConversation> TeamChatService::updateGroup(
    QString conversationId, std::optional<QJsonObject> extra, QString name) const
{
    const QJsonObject updated = co_await m_api.updateTeamChatGroup(conversationId, extra, name);
    co_return TeamChatConversation::fromJson(updated);
}

QCoro::Task<TeamChatConversation> TeamChatService::getOrCreateDirect(qint64 otherUserId) const
{
    // The reply has the same form whether the conversation was found or made, so the caller is not
    // told which of the two happened.
    const QJsonObject conversation = co_await m_api.getOrCreateTeamChatDirect(otherUserId);
    co_return TeamChatConversation::fromJson(conversation);
}

} // namespace oravela
