/*
 * Plays once, starting on construction: the animation moves the progress from 0 to 1 and asks for
 * a repaint at each step, and draw() paints the pill's picture lower and fainter the earlier it
 * is.
 */
#include "core/widgets/floating_dock/pill_entrance_effect.h"

#include "core/widgets/foundation/app_curves.h"

#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

PillEntranceEffect::PillEntranceEffect(QObject* parent)
    : QGraphicsEffect(parent)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    // The progress is eased here already, so draw() uses it as it is.
    m_animation->setEasingCurve(easeOutCurve());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
    m_animation->start();
}

bool PillEntranceEffect::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

void PillEntranceEffect::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
    painter->save();
    painter->setOpacity(m_progress);
    // At progress 0.25 the picture is 30 pixels below its place and a quarter opaque.
    painter->drawPixmap(offset + QPointF(0, (1 - m_progress) * rise), picture);
    painter->restore();
}

} // namespace oravela

#include "moc_pill_entrance_effect.cpp"
