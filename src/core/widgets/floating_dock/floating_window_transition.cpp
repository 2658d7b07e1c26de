/*
 * Animates a still picture in place of the live window. run() grabs the window, hides it and
 * starts the animation, whose progress drives scale() and opacity() at each repaint. finish() ends
 * both the animated and the immediate change: it drops the picture, sets the window's final
 * visibility and emits finished().
 */
#include "core/widgets/floating_dock/floating_window_transition.h"

#include "core/widgets/foundation/app_curves.h"
#include "core/widgets/foundation/motion_preference.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

FloatingWindowTransition::FloatingWindowTransition(QWidget* window, QWidget* dock)
    : QWidget(dock)
    , m_window(window)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("floatingWindowTransition"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An explicit hide keeps this widget from appearing along with the dock. run() also reads the
    // hidden state to tell whether a change is already under way.
    hide();
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
    connect(m_animation, &QAbstractAnimation::finished, this, &FloatingWindowTransition::finish);
}

void FloatingWindowTransition::run(bool minimising)
{
    if (!m_window)
        return;
    m_minimising = minimising;
    // Stopping early doesn't emit the animation's finished signal, so an interrupted change never
    // reaches finish().
    m_animation->stop();
    if (motionReduced() || !parentWidget()->isVisible()) {
        // Here finished() is emitted before run() returns.
        finish();
        return;
    }
    // A change turned back midway starts from the picture it already has.
    if (isHidden())
        m_picture = m_window->grab();
    setGeometry(m_window->geometry());
    m_window->hide();
    m_progress = 0;
    show();
    raise();
    m_animation->start();
}

bool FloatingWindowTransition::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

// Halfway through minimising the eased value is 0.5, so the scale is 1 - 0.15 * 0.5 = 0.925.
qreal FloatingWindowTransition::scale() const
{
    const qreal eased = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(m_progress);
    const qreal towardsMinimised = m_minimising ? eased : 1 - eased;
    return 1 - (1 - minimisedScale) * towardsMinimised;
}

qreal FloatingWindowTransition::opacity() const
{
    const qreal eased = easeOutCurve().valueForProgress(m_progress);
    return m_minimising ? 1 - eased : eased;
}

void FloatingWindowTransition::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity());
    const QPointF corner(width(), height());
    // Scaling works around the origin, so the origin moves to the corner and back. A 400 by 300
    // picture at 0.85 starts at (60, 45) and still ends at (400, 300).
    painter.translate(corner);
    painter.scale(scale(), scale());
    painter.translate(-corner);
    painter.drawPixmap(QPoint(0, 0), m_picture);
}

void FloatingWindowTransition::finish()
{
    hide();
    m_picture = QPixmap();
    // The window may have been deleted during the animation; finished() is emitted all the same.
    if (m_window)
        m_window->setVisible(!m_minimising);
    Q_EMIT finished();
}

} // namespace oravela

#include "moc_floating_window_transition.cpp"
