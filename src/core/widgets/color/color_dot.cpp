/*
 * Paints a borderless, smooth-edged ellipse over the whole widget, which its fixed square size
 * makes a circle; a new colour only schedules a repaint.
 */
#include "core/widgets/color/color_dot.h"

#include <QPainter>

namespace oravela {

ColorDot::ColorDot(const QColor& color, int diameter, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
{
    setFixedSize(diameter, diameter);
}

void ColorDot::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(rect());
}

} // namespace oravela

#include "moc_color_dot.cpp"
