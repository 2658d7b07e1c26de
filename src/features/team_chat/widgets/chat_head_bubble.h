#pragma once

#include "features/team_chat/widgets/team_chat_avatar_painter.h"
#include "features/team_chat/widgets/team_chat_disc.h"

namespace oravela {

class TeamChatPulse;

// A minimised conversation: its avatar with the unread badge, a gold ring and a pulse while it flashes;
// a click brings its window back.
class ChatHeadBubble : public TeamChatDisc
{
    Q_OBJECT

public:
    ChatHeadBubble(QString conversationId, QWidget* parent = nullptr);

    const QString& conversationId() const { return m_conversationId; }
    bool isFlashing() const { return m_flashing; }
    const TeamChatPulse& pulse() const { return *m_pulse; }

protected:
    void paintFace(QPainter& painter, const QRectF& circle) override;

private:
    void follow();

    QString m_conversationId;
    TeamChatAvatarPainter m_avatar;
    TeamChatPulse* m_pulse;
    bool m_flashing = false;
};

} // namespace oravela
