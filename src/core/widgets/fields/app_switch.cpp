/*
 * Paints a checkable button as a sliding switch. QAbstractButton keeps the checked state, and its
 * toggled signal starts a 120 ms animation that moves m_position between 0 (off) and 1 (on),
 * repainting at each step. The painting uses that position for both the thumb's place and the
 * track's colour, but only during a slide; at rest it follows the checked state.
 */
#include "core/widgets/fields/app_switch.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr int kTrackWidth = 40;
constexpr int kTrackHeight = 22;
constexpr int kThumbMargin = 3;

} // namespace

AppSwitch::AppSwitch(QWidget* parent)
    : QAbstractButton(parent)
    , m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_slide->setDuration(120);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // From where the thumb is drawn: a change made with signals blocked left m_position behind.
        const double from = m_slide->state() == QAbstractAnimation::Running ? m_position : (on ? 0.0 : 1.0);
        m_slide->stop();
        m_slide->setStartValue(from);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        // There is nothing to watch while hidden, so the position goes straight to its end.
        if (isVisible())
            m_slide->start();
        else
            m_position = on ? 1.0 : 0.0;
    });
}

// The extra 4 px leave 2 on each side of the track, giving 44 × 26; paintEvent starts the track at
// 2 to match.
QSize AppSwitch::sizeHint() const { return { kTrackWidth + 4, kTrackHeight + 4 }; }

void AppSwitch::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    // Set with its signals blocked, the switch never slid: outside a slide it draws its checked state.
    const double position = m_slide->state() == QAbstractAnimation::Running ? m_position : (isChecked() ? 1.0 : 0.0);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const QRectF track(2, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const QColor on = currentAccent().primary;
    const QColor off = colors.border;
    QColor fill;
    // Each channel is mixed in proportion to the position: 0 gives the off colour, 1 the accent,
    // 0.5 the midpoint.
    fill.setRgbF(off.redF() + (on.redF() - off.redF()) * position,
        off.greenF() + (on.greenF() - off.greenF()) * position, off.blueF() + (on.blueF() - off.blueF()) * position);
    painter.setPen(hasFocus() ? QPen(currentAccent().primary.darker(130), 1.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, kTrackHeight / 2.0, kTrackHeight / 2.0);
    const double thumb = kTrackHeight - 2 * kThumbMargin;
    // The thumb is 22 - 2 × 3 = 16 wide and travels 40 - 6 - 16 = 18, so x runs from 5 when off to
    // 23 when on.
    const double x = track.left() + kThumbMargin + (kTrackWidth - 2 * kThumbMargin - thumb) * position;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + kThumbMargin, thumb, thumb));
}

} // namespace oravela

#include "moc_app_switch.cpp"
