#include "features/platform_admin/widgets/platform_presence_avatar.h"

#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/select/app_select_avatar.h"
#include "features/platform_admin/models/platform_tenants.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

PlatformPresenceAvatar::PlatformPresenceAvatar(const QJsonObject& user, int size, QWidget* parent)
    : QWidget(parent)
    , m_user(user)
    , m_size(size)
{
    setObjectName(QStringLiteral("platform-presence-avatar-") + platformUserId(user));
    setFixedSize(size, size);
    auto* avatar = new AppSelectAvatar(readText(user, u"name"), readText(user, u"avatar_url"), size, this);
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar->setGeometry(0, 0, size, size);
    // The online dot sits over the photo's corner, ringed in the surface colour.
    auto* dot = new QWidget(this);
    dot->setObjectName(QStringLiteral("platformPresenceDot"));
    dot->setAttribute(Qt::WA_StyledBackground);
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    dot->setGeometry(size - 10, size - 10, 10, 10);
    dot->setStyleSheet(
        QStringLiteral("#platformPresenceDot { background: %1; border: 2px solid %2; border-radius: 5px; }")
            .arg((platformUserOnline(user) ? appColors().success : appColors().border).name(),
                appColors().surface.name()));
    dot->raise();
    m_ring = new QWidget(this);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->setGeometry(0, 0, size, size);
    m_ring->installEventFilter(this);
    m_ring->hide();
    setToolTip(readText(user, u"name") + QStringLiteral(" · ")
        + platformPresenceLine(user, readProvider(clinicClockProvider)));
}

void PlatformPresenceAvatar::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(isClickable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(isClickable() ? Qt::StrongFocus : Qt::NoFocus);
}

void PlatformPresenceAvatar::setBusy(bool busy)
{
    m_busy = busy;
    if (busy && !m_spinner) {
        m_spinner = new BusySpinner(m_size - 6, currentAccent().primary, this);
        m_spinner->move(3, 3);
    }
    if (m_spinner)
        m_spinner->setVisible(busy);
    setClickable(m_clickable);
}

void PlatformPresenceAvatar::mouseReleaseEvent(QMouseEvent* event)
{
    if (isClickable() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PlatformPresenceAvatar::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (isClickable() && event->modifiers() == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlatformPresenceAvatar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_ring->show();
    m_ring->raise();
}

void PlatformPresenceAvatar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    m_ring->hide();
}

bool PlatformPresenceAvatar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ring && event->type() == QEvent::Paint) {
        QPainter painter(m_ring);
        const qreal side = m_size;
        paintFocusRing(painter, *this, QRectF(0, 0, side, side), side / 2, currentAccent().focus);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_platform_presence_avatar.cpp"
