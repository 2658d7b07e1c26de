#pragma once

#include "core/json/json_read.h"
#include "core/state/provider.h"
#include "features/team_chat/models/team_chat_conversation.h"
#include "features/team_chat/models/team_chat_message.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class FileApi;
class TeamChatApi;

struct TeamChatConversationList
{
    QList<TeamChatConversation> conversations;
    qint64 totalUnread = 0;
};

struct TeamChatMessageList
{
    QList<TeamChatMessage> messages;
    qint64 unreadCount = 0;
};

// The chat's records from the service. A conversation or message the service sent in a wrong shape is left
// out of its list (and logged) rather than failing the whole list. Holds nothing between calls.
class TeamChatService
{
public:
    TeamChatService(TeamChatApi& api, FileApi& files);

    QCoro::Task<TeamChatConversationList> listConversations() const;
    // The newest page, or the page older than `before` (the created_at text of the oldest message shown).
    QCoro::Task<TeamChatMessageList> messages(QString conversationId, std::optional<QString> before) const;
    QCoro::Task<void> markRead(const QString& conversationId) const;
    QCoro::Task<TeamChatMessage> send(QString conversationId, QString body, std::optional<QString> storedFileId) const;
    QCoro::Task<QString> uploadMedia(QByteArray bytes, QString fileName, QString mimeType) const;
    QCoro::Task<void> nudge(const QString& conversationId) const;
    QCoro::Task<JsonList> members() const;
    QCoro::Task<TeamChatConversation> createGroup(
        QString name, QList<qint64> memberIds, std::optional<QJsonObject> extra) const;
    QCoro::Task<void> leave(const QString& conversationId) const;
    QCoro::Task<TeamChatConversation> addMembers(QString conversationId, QList<qint64> memberIds) const;
    QCoro::Task<void> removeMember(const QString& conversationId, qint64 userId) const;
    QCoro::Task<TeamChatConversation> updateGroup(
        QString conversationId, std::optional<QJsonObject> extra, QString name) const;
    QCoro::Task<TeamChatConversation> getOrCreateDirect(qint64 otherUserId) const;

    static constexpr qint64 pageSize = 50;

private:
    TeamChatApi& m_api;
    FileApi& m_files;
};

extern const Provider<TeamChatService> teamChatServiceProvider;

} // namespace oravela
