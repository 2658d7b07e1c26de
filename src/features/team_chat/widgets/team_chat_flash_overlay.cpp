/*
 * Draws a throbbing gold wash and border over its parent while flashing is on. The animation only
 * writes a strength from 0 to 1 and asks for a repaint; painting scales both opacities by it. The
 * overlay does not set its own size, so its owner must fit it to the window.
 */
#include "features/team_chat/widgets/team_chat_flash_overlay.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/motion_preference.h"

#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

TeamChatFlashOverlay::TeamChatFlashOverlay(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_animation->setStartValue(0.0);
    // The strength climbs to 1 at 600 ms and is back at 0 by 1200 ms, so the endless loop joins
    // without a jump.
    m_animation->setKeyValueAt(0.5, 1.0);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(1200);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_strength = value.toDouble();
        update();
    });
    hide();
}

void TeamChatFlashOverlay::setFlashing(bool flashing)
{
    m_flashing = flashing;
    setVisible(flashing);
    if (flashing && !motionReduced()) {
        // Asking again while it already throbs leaves the rhythm undisturbed.
        if (m_animation->state() != QAbstractAnimation::Running)
            m_animation->start();
        raise();
        return;
    }
    m_animation->stop();
    // Set after the stop, so no further animation step overwrites the steady value.
    m_strength = flashing ? 1.0 : 0.0;
    if (flashing)
        raise();
    update();
}

void TeamChatFlashOverlay::paintEvent(QPaintEvent*)
{
    if (!m_flashing)
        return;
    QPainter painter(this);
    QColor wash = appColors().gold500;
    wash.setAlphaF(float(0.18 * m_strength));
    painter.fillRect(rect(), wash);
    QColor border = appColors().gold500;
    border.setAlphaF(float(0.9 * m_strength));
    painter.setPen(QPen(border, 3));
    // The 3 px pen is centred on the line, so an inset of 1.5 keeps the whole stroke inside the
    // widget.
    painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

} // namespace oravela
#include "moc_team_chat_flash_overlay.cpp"
