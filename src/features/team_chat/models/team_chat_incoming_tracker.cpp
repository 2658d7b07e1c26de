/*
 * Compares each conversation's last message id with the one recorded on the previous call and
 * returns the ids of those with news.
 */
#include "features/team_chat/models/team_chat_incoming_tracker.h"

namespace oravela {

QStringList TeamChatIncomingTracker::update(
    const QList<TeamChatConversation>& conversations, const std::optional<QString>& userId)
{
    QStringList incoming;
    for (const TeamChatConversation& conversation : conversations) {
        if (m_primed && userId && conversation.lastMessageId) {
            // A conversation not yet in the table reads as none, which differs from a real id, so
            // one that first appears after priming can be announced.
            const std::optional<QString> previous = m_lastMessageIds.value(conversation.id);
            const bool fromOther = conversation.lastMessageUserId && conversation.lastMessageUserId != userId;
            if (conversation.lastMessageId != previous && conversation.unreadCount > 0 && fromOther)
                incoming.append(conversation.id);
        }
        // Recorded whether announced or not, so the same message is not weighed again on the next
        // list.
        m_lastMessageIds.insert(conversation.id, conversation.lastMessageId);
    }
    m_primed = true;
    return incoming;
}

void TeamChatIncomingTracker::reset()
{
    m_lastMessageIds.clear();
    m_primed = false;
}

} // namespace oravela
