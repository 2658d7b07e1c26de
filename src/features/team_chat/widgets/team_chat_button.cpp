/*
 * Keeps the dock's chat button in step with the conversations and dock controllers. Both
 * controllers' change signals lead to follow(), which works out badge, tooltip and pulse afresh
 * from their present state. A click only toggles the panel in the conversations controller; the
 * button's look changes when that controller's signal comes back.
 */
#include "features/team_chat/widgets/team_chat_button.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/team_chat/models/team_chat_badge.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/widgets/team_chat_pulse.h"

#include <QPainter>

namespace oravela {

TeamChatButton::TeamChatButton(QWidget* parent)
    : TeamChatDisc(parent)
    , m_pulse(new TeamChatPulse(this))
{
    setObjectName(QStringLiteral("teamChatButton"));
    TeamChatConversationsController& conversations = readProvider(teamChatConversationsProvider);
    connect(&conversations, &Notifier::changed, this, &TeamChatButton::follow);
    connect(&readProvider(teamChatDockProvider), &Notifier::changed, this, &TeamChatButton::follow);
    connect(this, &TeamChatDisc::clicked, this, [] { readProvider(teamChatConversationsProvider).toggle(); });
    // The signals tell only of later changes, so the present state is taken once by hand.
    follow();
}

void TeamChatButton::follow()
{
    const TeamChatConversationsController& conversations = readProvider(teamChatConversationsProvider);
    // Every list poll tells the button: only a new face repaints it (the badge repaints itself).
    const bool open = conversations.isOpen();
    // Compared before the field is overwritten, otherwise the change could not be seen.
    const bool turned = open != m_panelOpen;
    m_panelOpen = open;
    // An open panel empties the badge whatever the unread count, which also takes the ground back
    // to the accent colour, since paintFace() chooses it by the badge.
    setBadge(m_panelOpen ? QString() : teamChatBadgeText(conversations.totalUnread()));
    setToolTip(m_panelOpen ? QStringLiteral("Fechar chat da equipe") : QStringLiteral("Chat da equipe"));
    setAccessibleName(toolTip());
    // Set on each call, because flashing can start or end without the panel turning.
    m_pulse->setActive(readProvider(teamChatDockProvider).hasFlashing() && !m_panelOpen);
    if (turned)
        update();
}

void TeamChatButton::paintFace(QPainter& painter, const QRectF& circle)
{
    const AccentPalette& accent = currentAccent();
    painter.setPen(Qt::NoPen);
    // A faint black disc 2 px lower, drawn first so that the face covers all but its lower rim.
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(circle.translated(0, 2));
    painter.setBrush(badge().isEmpty() ? accent.primary : appColors().gold600);
    painter.drawEllipse(circle);
    const QString icon = m_panelOpen ? QStringLiteral("close") : QStringLiteral("forum");
    const int side = 20;
    const QPixmap pixmap = iconPixmap(icon, accent.onPrimary, side, devicePixelRatioF());
    // The icon is centred on the circle, not on the widget: a circle 39 px wide starting at 4 has
    // its centre at 23.5, so the icon starts at 13.5.
    painter.drawPixmap(QRectF(circle.center().x() - side / 2.0, circle.center().y() - side / 2.0, side, side), pixmap,
        QRectF(pixmap.rect()));
}

} // namespace oravela
#include "moc_team_chat_button.cpp"
