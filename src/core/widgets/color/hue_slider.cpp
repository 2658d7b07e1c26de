/*
 * Draws a rainbow track with a thumb at the current hue and turns presses, drags and keys into a
 * new hue. Mouse input goes through pickAt, which maps a position to degrees, and then joins the
 * keyboard in choose, which clamps, repaints and emits. setHue is the quiet way in for the owner.
 */
#include "core/widgets/color/hue_slider.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace oravela {

namespace {
constexpr int kThumb = 10;
}

HueSlider::HueSlider(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hueSlider"));
    setFixedHeight(2 * kThumb + 4);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Emits nothing, so an owner can call it in answer to hueChanged without a loop. The hue is stored
// unclamped, so callers pass 0 to 360.
void HueSlider::setHue(double hue)
{
    m_hue = hue;
    update();
}

void HueSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(kThumb, (height() - 16) / 2.0, width() - 2 * kThumb, 16);
    QLinearGradient rainbow(track.topLeft(), track.topRight());
    const QList<QColor> stops { Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red };
    // Seven stops lie 60 degrees apart, with red at both ends since 0 and 360 are the same hue.
    for (int i = 0; i < stops.size(); ++i)
        rainbow.setColorAt(double(i) / (stops.size() - 1), stops.at(i));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    painter.drawRoundedRect(track, 8, 8);
    const QPointF thumb(track.left() + track.width() * m_hue / 360.0, height() / 2.0);
    painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(thumb, kThumb, kThumb);
    painter.setBrush(QColor::fromHsvF(float(m_hue / 360.0), 1, 1));
    painter.drawEllipse(thumb, kThumb - 4, kThumb - 4);
    paintFocusRing(painter, *this, QRectF(rect()), height() / 2.0, currentAccent().focus);
}

void HueSlider::pickAt(double x)
{
    // The track is inset by the thumb's radius on both sides, as in paintEvent. At a width of 272
    // the span is 252, so x = 73 gives 63 / 252 * 360 = 90 degrees. The max avoids dividing by
    // zero in a very narrow widget.
    const double span = std::max(1, width() - 2 * kThumb);
    choose((x - kThumb) / span * 360.0);
}

void HueSlider::choose(double hue)
{
    // The hue stops at the ends instead of wrapping: a step left from 0 stays at 0, and the signal
    // is still emitted.
    m_hue = std::clamp(hue, 0.0, 360.0);
    update();
    Q_EMIT hueChanged(m_hue);
}

void HueSlider::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        choose(m_hue - 1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
        choose(m_hue + 1);
        return;
    case Qt::Key_PageDown:
        choose(m_hue - 15);
        return;
    case Qt::Key_PageUp:
        choose(m_hue + 15);
        return;
    case Qt::Key_Home:
        choose(0);
        return;
    case Qt::Key_End:
        choose(360);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void HueSlider::mousePressEvent(QMouseEvent* event) { pickAt(event->position().x()); }

void HueSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().x());
}

} // namespace oravela

#include "moc_hue_slider.cpp"
