/*
 * Shows saturation across and value upwards for one hue, and reports the point the user picks.
 * Input does not change the stored colour: pickAt and the keys just emit picked, and the marker
 * moves once the owner answers with setHsv. The gradient field is kept as an image between paints,
 * while the marker is drawn afresh over it.
 */
#include "core/widgets/color/saturation_value_picker.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oravela {

SaturationValuePicker::SaturationValuePicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("saturationValuePicker"));
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SaturationValuePicker::setHsv(double hue, double saturation, double value)
{
    m_hue = hue;
    m_saturation = saturation;
    m_value = value;
    update();
}

void SaturationValuePicker::paintEvent(QPaintEvent*)
{
    // The field is drawn again only when the hue (or the size) changed.
    if (m_fieldHue != m_hue || m_field.size() != size()) {
        // m_fieldHue starts at -1, which no hue from 0 to 360 equals, so the first paint always
        // builds the image.
        m_field = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_field.fill(Qt::transparent);
        QPainter field(&m_field);
        field.fillRect(m_field.rect(), QColor::fromHsvF(float(m_hue / 360.0), 1, 1));
        // White fades out to the right over the pure hue, then black fades in downwards over both;
        // black must come last or the bottom left would not be black. For red, the centre goes
        // from (255, 128, 128) to about (128, 64, 64), which is saturation 0.5 and value 0.5.
        QLinearGradient white(0, 0, width(), 0);
        white.setColorAt(0, Qt::white);
        white.setColorAt(1, QColor(255, 255, 255, 0));
        field.fillRect(m_field.rect(), white);
        QLinearGradient black(0, 0, 0, height());
        black.setColorAt(0, QColor(0, 0, 0, 0));
        black.setColorAt(1, Qt::black);
        field.fillRect(m_field.rect(), black);
        m_fieldHue = m_hue;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(rounded);
    painter.drawImage(0, 0, m_field);
    // Clipping ends here so that the rounded corners do not cut into a marker placed near them.
    painter.setClipping(false);
    // Value grows upwards while y grows downwards, hence 1 - m_value: in a 272 by 204 square,
    // saturation 0.25 and value 0.75 land at (68, 51).
    const QPointF marker(m_saturation * width(), (1 - m_value) * height());
    painter.setPen(QPen(QColor(0, 0, 0, 60), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(marker, 10, 10);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor::fromHsvF(float(m_hue / 360.0), float(m_saturation), float(m_value)));
    painter.drawEllipse(marker, 9, 9);
    paintFocusRing(painter, *this, QRectF(rect()), 8, currentAccent().focus);
}

void SaturationValuePicker::pickAt(const QPointF& point)
{
    // A drag can leave the widget while the button is held, so positions outside it are clamped to
    // the nearest edge.
    const double saturation = std::clamp(point.x() / std::max(1, width()), 0.0, 1.0);
    const double value = std::clamp(1 - point.y() / std::max(1, height()), 0.0, 1.0);
    Q_EMIT picked(saturation, value);
}

void SaturationValuePicker::keyPressEvent(QKeyEvent* event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? 0.1 : 0.01;
    double saturation = m_saturation;
    double value = m_value;
    switch (event->key()) {
    case Qt::Key_Left:
        saturation -= step;
        break;
    case Qt::Key_Right:
        saturation += step;
        break;
    case Qt::Key_Up:
        value += step;
        break;
    case Qt::Key_Down:
        value -= step;
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns before the emit below, so an unrelated key does not report a pick.
        return;
    }
    Q_EMIT picked(std::clamp(saturation, 0.0, 1.0), std::clamp(value, 0.0, 1.0));
}

void SaturationValuePicker::mousePressEvent(QMouseEvent* event) { pickAt(event->position()); }

void SaturationValuePicker::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position());
}

} // namespace oravela

#include "moc_saturation_value_picker.cpp"
