/*
 * Paints, above a page already in place, a picture of the former page and a layer of background
 * colour, both driven by one animation value from 0 to 1. Each step stores m_progress and asks for
 * a repaint, and paintEvent() derives the two opacities from it. The overlay is a sibling of the
 * entering page, tracks it through an event filter and deletes itself.
 */
#include "core/widgets/page/fade_through_overlay.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/app_curves.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr qreal leavingShare = 0.3;

} // namespace

// `entering` must not be null. Its parent becomes this widget's parent, so both use the same
// coordinates and the geometry can be copied unchanged.
FadeThroughOverlay::FadeThroughOverlay(QPixmap leaving, QWidget* entering)
    : QWidget(entering->parentWidget())
    , m_leaving(std::move(leaving))
    , m_entering(entering)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("fadeThroughOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(entering->geometry());
    entering->installEventFilter(this);
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toReal();
        update();
    });
    connect(m_animation, &QAbstractAnimation::finished, this, &QObject::deleteLater);
    raise();
    show();
    m_animation->start();
}

qreal FadeThroughOverlay::leavingOpacity() const
{
    if (m_progress >= leavingShare)
        return 0;
    // Stretches the first 0.3 of the progress to 0..1: at 0.15, 45 ms into the 300, the curve is
    // read at 0.5.
    return 1 - easeInCurve().valueForProgress(m_progress / leavingShare);
}

qreal FadeThroughOverlay::enteringOpacity() const
{
    if (m_progress <= leavingShare)
        return 0;
    // At progress 0.65 the curve is read at (0.65 - 0.3) / 0.7 = 0.5. At exactly 0.3 both
    // opacities are 0 and the background alone shows.
    return easeOutCurve().valueForProgress((m_progress - leavingShare) / (1 - leavingShare));
}

// The background drawn over the new page hides it as much as it is not yet shown.
void FadeThroughOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor background = appColors().background;
    background.setAlphaF(float(1 - enteringOpacity()));
    painter.fillRect(rect(), background);
    if (const qreal opacity = leavingOpacity(); opacity > 0) {
        painter.setOpacity(opacity);
        painter.drawPixmap(0, 0, m_leaving);
    }
}

// Follows the new page's place, and goes with it.
bool FadeThroughOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_entering) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            setGeometry(m_entering->geometry());
            break;
        case QEvent::Hide:
        case QEvent::DeferredDelete:
            // The page can go before the animation ends; a second deleteLater() from the finished
            // signal does no harm.
            deleteLater();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oravela

#include "moc_fade_through_overlay.cpp"
