#pragma once

#include "core/widgets/conversation/contact_avatar.h"
#include "features/team_chat/models/team_chat_conversation.h"

#include <optional>

class QPainter;

namespace oravela {

// Draws a conversation's round avatar: the general room (or a conversation no longer listed) as the forum
// symbol, a group as its picture or icon on its colour, a direct conversation as the other member's photo
// or initials. Pictures come only through the scope's image cache.
class TeamChatAvatarPainter
{
public:
    TeamChatAvatarPainter();

    // `forumShare`: the forum symbol's size as a share of the box (a chat head draws it at half).
    void paint(QPainter& painter, const QRectF& box, const std::optional<TeamChatConversation>& conversation,
        const std::optional<QString>& currentUserId, double forumShare = 0.55);

    // The member a direct conversation shows: the first who is not the current user, else the first, else
    // a stand-in named "—".
    static TeamChatParticipant otherParticipant(
        const TeamChatConversation& conversation, const std::optional<QString>& currentUserId);

private:
    void paintSymbol(QPainter& painter, const QRectF& box, const QString& icon, const QColor& ground, const QColor& ink,
        double share) const;
    void paintGroup(QPainter& painter, const QRectF& box, const TeamChatConversation& group);

    ContactAvatarPainter m_pictures;
};

} // namespace oravela
