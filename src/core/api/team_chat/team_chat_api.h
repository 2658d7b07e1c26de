#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One page of a team-chat conversation.
struct TeamChatMessagePage
{
    JsonList messages;
    qint64 unreadCount = 0;
};

// The staff's internal chat: conversations, the people one can talk to, direct conversations and groups,
// messages in pages of 50, read marks, leaving a group and the nudge. User ids are integers here.
class TeamChatApi final
{
public:
    explicit TeamChatApi(HttpClient& http);

    // The whole answer: "conversations" and "total_unread".
    QCoro::Task<QJsonObject> getTeamChatConversations() const;
    QCoro::Task<JsonList> getTeamChatMembers() const;
    // Created by the service when missing.
    QCoro::Task<QJsonObject> getOrCreateTeamChatDirect(qint64 otherUserId) const;
    // The avatar's entries ("avatar_icon", "avatar_color", "stored_file_id") go after the name; an empty
    // avatar sends none.
    QCoro::Task<QJsonObject> createTeamChatGroup(
        const QString& name, const QList<qint64>& memberIds, const std::optional<QJsonObject>& avatar) const;
    QCoro::Task<QJsonObject> updateTeamChatGroup(
        const QString& conversationId, const std::optional<QJsonObject>& avatar, const QString& name) const;
    QCoro::Task<QJsonObject> addTeamChatMembers(const QString& conversationId, const QList<qint64>& memberIds) const;
    QCoro::Task<void> removeTeamChatMember(const QString& conversationId, qint64 userId) const;
    QCoro::Task<void> leaveTeamChatConversation(const QString& conversationId) const;
    // Pass the created_at text of the oldest message already shown, as the service sent it, as `before` to
    // get the page preceding it.
    QCoro::Task<TeamChatMessagePage> getTeamChatConversationMessages(
        const QString& conversationId, const std::optional<QString>& before) const;
    QCoro::Task<QJsonObject> sendTeamChatConversationMessage(
        const QString& conversationId, const QString& body, const std::optional<QString>& storedFileId) const;
    QCoro::Task<void> markTeamChatConversationRead(const QString& conversationId) const;
    QCoro::Task<void> nudgeTeamChatConversation(const QString& conversationId) const;

    static constexpr qint64 messagePageSize = 50;

private:
    ApiCaller m_api;
};

extern const Provider<TeamChatApi> teamChatApiProvider;

} // namespace oravela
