#pragma once

#include "features/team_chat/models/team_chat_conversation.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace oravela {

// Which conversations got a new message from someone else since the previous list, told by their last
// message id (the service sends no event per message). The first list after creation or `reset` is only
// recorded, so what was unread before signing in is not announced.
class TeamChatIncomingTracker
{
public:
    QStringList update(const QList<TeamChatConversation>& conversations, const std::optional<QString>& userId);
    void reset();
    bool isPrimed() const { return m_primed; }

private:
    QHash<QString, std::optional<QString>> m_lastMessageIds;
    bool m_primed = false;
};

} // namespace oravela
