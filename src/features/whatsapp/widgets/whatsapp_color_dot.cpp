/*
 * Paints a filled circle across a square transparent pixmap, antialiased and without an outline,
 * so the colour reaches the edges.
 */
#include "features/whatsapp/widgets/whatsapp_color_dot.h"

#include <QPainter>

namespace oravela {

QPixmap whatsAppColorDot(const QColor& color, int size)
{
    QPixmap dot(size, size);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(0, 0, size, size);
    return dot;
}

} // namespace oravela
