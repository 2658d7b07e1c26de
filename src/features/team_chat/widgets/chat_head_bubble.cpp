/*
 * Keeps a round chat head in step with two sources, the conversation list and the dock. Either
 * one's change notice runs follow, which reads both again, stores the flashing state and asks for
 * a repaint; paintFace then draws from that state. A click goes to the dock, and its effect comes
 * back through the same notice.
 */
#include "features/team_chat/widgets/chat_head_bubble.h"

#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "features/team_chat/models/team_chat_badge.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/widgets/team_chat_current_user.h"
#include "features/team_chat/widgets/team_chat_pulse.h"

#include <QPainter>

namespace oravela {

ChatHeadBubble::ChatHeadBubble(QString conversationId, QWidget* parent)
    : TeamChatDisc(parent)
    , m_conversationId(std::move(conversationId))
    , m_pulse(new TeamChatPulse(this))
{
    setObjectName(QStringLiteral("teamChatHead-") + m_conversationId);
    connect(&readProvider(teamChatConversationsProvider), &Notifier::changed, this, &ChatHeadBubble::follow);
    connect(&readProvider(teamChatDockProvider), &Notifier::changed, this, &ChatHeadBubble::follow);
    connect(this, &TeamChatDisc::clicked, this,
        [this] { readProvider(teamChatDockProvider).toggleMinimize(m_conversationId); });
    // Both sources may already hold state that no notice will repeat, so the first reading is done
    // by hand.
    follow();
}

void ChatHeadBubble::follow()
{
    // A conversation missing from the list still gets a head, with a count of 0 and a general
    // name.
    const std::optional<TeamChatConversation> conversation
        = readProvider(teamChatConversationsProvider).byId(m_conversationId);
    setBadge(teamChatBadgeText(conversation ? conversation->unreadCount : 0));
    setToolTip(conversation ? conversation->name : QStringLiteral("Conversa"));
    setAccessibleName(toolTip());
    m_flashing = readProvider(teamChatDockProvider).isFlashing(m_conversationId);
    m_pulse->setActive(m_flashing);
    update();
}

void ChatHeadBubble::paintFace(QPainter& painter, const QRectF& circle)
{
    paintShadow(painter, circle, QColor(0, 0, 0, 51), 2, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors().surface);
    painter.drawEllipse(circle);
    // The avatar leaves 4 pixels free on each side for the ring: a circle 48 wide holds an avatar
    // 40 wide.
    m_avatar.paint(painter, circle.adjusted(4, 4, -4, -4),
        readProvider(teamChatConversationsProvider).byId(m_conversationId), teamChatCurrentUserId(), 0.5);
    const double ring = m_flashing ? 3 : 1;
    painter.setPen(QPen(m_flashing ? appColors().gold500 : appColors().border, ring));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the ring's width. A 3 pixel ring
    // moves in 1.5 and its outer edge meets the circle's edge instead of passing it.
    painter.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

} // namespace oravela
#include "moc_chat_head_bubble.cpp"
