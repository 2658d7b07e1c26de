/*
 * Keeps two rectangles: the target last asked for, and the one being painted, which the animation
 * moves towards it. setHighlight chooses between jumping and sliding, and paintEvent draws the
 * track first and the highlight over it.
 */
#include "core/widgets/navigation/segmented_track.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/segment_button.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

SegmentedTrack::SegmentedTrack(bool dark, QWidget* parent)
    : QWidget(parent)
    , m_dark(dark)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("appSegmentedTrack"));
    m_animation->setDuration(220);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toRectF();
        update();
    });
}

void SegmentedTrack::setHighlight(const QRect& rect, bool slide)
{
    // Repeated calls with the same rectangle leave a running slide undisturbed.
    if (rect == m_target)
        return;
    slide = slide && !m_target.isEmpty() && !rect.isEmpty();
    m_target = rect;
    m_animation->stop();
    if (!slide) {
        m_shown = rect;
        update();
        return;
    }
    // Starts from what is on screen, not from the old target: sent to x = 200 while passing 60 on
    // the way to 100, the highlight goes on from 60. Both ends are QRectF because the
    // interpolation needs one type.
    m_animation->setStartValue(m_shown);
    m_animation->setEndValue(QRectF(rect));
    m_animation->start();
}

void SegmentedTrack::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(m_dark ? Qt::NoPen : QPen(colors.border, 1));
    painter.setBrush(m_dark ? QColor::fromRgba(0xFF18241D) : colors.sage50);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (m_shown.isEmpty())
        return;
    const double radius = m_shown.height() / 2;
    if (!m_dark) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(QColor::fromRgba(0xFF18241D), 0.08));
        // The shadow shows 1 px at each side and 2 px below: a highlight at (4, 4) of 80 x 24 gets
        // one at (3, 5) of 82 x 25.
        painter.drawRoundedRect(m_shown.translated(0, 1).adjusted(-1, 0, 1, 1), radius, radius);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(segmentHighlightColor(m_dark));
    painter.drawRoundedRect(m_shown, radius, radius);
}

} // namespace oravela

#include "moc_segmented_track.cpp"
