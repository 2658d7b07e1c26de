/*
 * Draws the circle in logical units on a pixmap allocated in device pixels.
 */
#include "core/widgets/color/color_dot_pixmap.h"

#include <QPainter>

namespace oravela {

QPixmap colorDotPixmap(const QColor& color, int diameter, qreal ratio)
{
    // A diameter of 10 at ratio 2 allocates 20 × 20 pixels, while the painter still works in 10 ×
    // 10 units.
    QPixmap dot(QSize(diameter, diameter) * ratio);
    dot.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until it is filled.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    return dot;
}

} // namespace oravela
