/*
 * Strokes a rounded focus outline, leaving the painter's state as it found it.
 */
#include "core/widgets/foundation/focus_ring.h"

#include <QPainter>
#include <QWidget>

namespace oravela {

void paintFocusRing(QPainter& painter, const QWidget& owner, const QRectF& box, qreal radius, const QColor& color)
{
    if (!owner.hasFocus() || !owner.window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::NoBrush);
    // The 2 px pen straddles its path, so box and radius shrink by 1: a radius of 8 becomes 7.
    const qreal inner = std::max<qreal>(0, radius - 1);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), inner, inner);
    painter.restore();
}

} // namespace oravela
