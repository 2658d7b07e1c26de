/*
 * Turns a timer into the angle of a spinning arc. setRunning() starts or stops the timer, each
 * timeout advances the angle and emits ticked(), and the owner answers by calling paint().
 */
#include "features/auth/widgets/spinner_animation.h"

#include <QPainter>
#include <QTimer>

namespace oravela {

SpinnerAnimation::SpinnerAnimation(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A full turn takes 45 ticks of 8 degrees, about 720 ms.
        m_angle = (m_angle + 8) % 360;
        Q_EMIT ticked();
    });
}

void SpinnerAnimation::setRunning(bool running)
{
    if (running == m_timer->isActive())
        return;
    if (running)
        m_timer->start();
    else
        m_timer->stop();
    // Also sent on stopping, so the owner can repaint without the arc.
    Q_EMIT ticked();
}

bool SpinnerAnimation::isRunning() const { return m_timer->isActive(); }

void SpinnerAnimation::paint(QPainter& painter, const QRectF& box, const QColor& color, qreal stroke) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // drawArc counts sixteenths of a degree counterclockwise, so the minus sign turns the arc
    // clockwise.
    painter.drawArc(ring, -m_angle * 16, 270 * 16);
    painter.restore();
}

} // namespace oravela

#include "moc_spinner_animation.cpp"
