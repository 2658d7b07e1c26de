/*
 * Shows the notification state kept by the shared controller and asks that controller to open or
 * close the panel when pressed. The bell keeps no copy of the state: a change signal leads to
 * render, which refreshes the texts and schedules a repaint, and paintEvent then reads the
 * controller again. The icon and the badge therefore follow the controller without being set one
 * by one.
 */
#include "features/home/notifications_bell.h"

#include "core/notifications/notifications_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/count_pill.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/team_chat_conversations_controller.h"

#include <QPainter>

namespace oravela {

namespace {

constexpr int bellIconSize = 24;

} // namespace

NotificationsBell::NotificationsBell(QWidget* parent)
    : QAbstractButton(parent)
    , m_controller(readProvider(notificationsProvider))
{
    setObjectName(QStringLiteral("notificationsBell"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // One side panel at a time: the chats give way to the notifications.
        if (!m_controller.isOpen()) {
            readProvider(supportChatProvider).close();
            readProvider(teamChatConversationsProvider).close();
        }
        // The bell does not redraw itself here; the controller's change signal brings it to
        // render.
        m_controller.toggle();
    });
    connect(&m_controller, &Notifier::changed, this, &NotificationsBell::render);
    // The signal reports later changes only, so the first tooltip and accessible name have to be
    // set by hand.
    render();
}

// Counts of 0 or below give an empty text, which paintEvent takes as "no badge". 99 still gives
// "99", while 100 gives "99+", so the text never exceeds three characters.
QString NotificationsBell::badgeText(int unreadCount)
{
    if (unreadCount <= 0)
        return {};
    return unreadCount >= 100 ? QStringLiteral("99+") : QString::number(unreadCount);
}

QString NotificationsBell::shownBadge() const { return badgeText(m_controller.unreadCount()); }

QSize NotificationsBell::sizeHint() const { return { 40, 40 }; }

void NotificationsBell::render()
{
    const QString tip = m_controller.isOpen() ? QStringLiteral("Fechar notificações") : QStringLiteral("Notificações");
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

void NotificationsBell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool open = m_controller.isOpen();
    // Opening the panel fills the icon even with nothing unread, but the accent colour is kept for
    // the open state: unread notices alone give a filled bell in the soft ink colour.
    const bool filled = open || m_controller.unreadCount() > 0;
    const QColor color = open ? currentAccent().primary : appColors().inkSoft;
    // At the hinted size of 40 by 40 the icon's corner is at (8, 8), since (40 - 24) / 2 is 8.
    const QRect icon((width() - bellIconSize) / 2, (height() - bellIconSize) / 2, bellIconSize, bellIconSize);
    painter.drawPixmap(icon,
        iconPixmap(
            filled ? QStringLiteral("notifications") : QStringLiteral("notifications_none"), color, bellIconSize));
    // Half the height as radius makes the ring a circle when the button is square.
    paintFocusRing(painter, *this, QRectF(rect()), height() / 2.0, currentAccent().focus);
    const QString badge = shownBadge();
    if (badge.isEmpty())
        return;
    // Painted last so that the pill lies over the icon. With the icon at (8, 8), QRect's
    // whole-number centre is 19, so the point passed is (21, 4).
    paintCountPill(painter, QPointF(icon.center().x() + 2, icon.top() - 4), badge);
}

} // namespace oravela

#include "moc_notifications_bell.cpp"
