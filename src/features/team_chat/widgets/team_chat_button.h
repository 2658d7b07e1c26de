#pragma once

#include "features/team_chat/widgets/team_chat_disc.h"

namespace oravela {

class TeamChatPulse;

// The dock's chat button: the forum symbol (a close mark while the panel is open), the total unread count
// on a warm ground while the panel is closed, and a pulse while some conversation flashes.
class TeamChatButton : public TeamChatDisc
{
    Q_OBJECT

public:
    explicit TeamChatButton(QWidget* parent = nullptr);

    const TeamChatPulse& pulse() const { return *m_pulse; }

protected:
    void paintFace(QPainter& painter, const QRectF& circle) override;

private:
    void follow();

    TeamChatPulse* m_pulse;
    bool m_panelOpen = false;
};

} // namespace oravela
