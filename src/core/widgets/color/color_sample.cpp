/*
 * Draws a fixed-size rounded square with a thin border, filled with the colour when there is one;
 * setting or clearing the colour schedules a repaint.
 */
#include "core/widgets/color/color_sample.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace oravela {

ColorSample::ColorSample(int side, qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
{
    setFixedSize(side, side);
}

void ColorSample::setColor(const std::optional<QColor>& color)
{
    m_color = color;
    update();
}

void ColorSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appColors().border, 1));
    painter.setBrush(m_color ? QBrush(*m_color) : QBrush(Qt::transparent));
    // A pen one unit wide is centred on its path, so a side of 20 is drawn from 0.5 to 19.5 and
    // the border stays whole inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
}

} // namespace oravela
