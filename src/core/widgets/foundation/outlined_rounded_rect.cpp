#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QPainter>
#include <QPainterPath>

namespace oravela {

void paintOutlinedRoundedRect(
    QPainter& painter, const QRectF& outline, qreal radius, const QPen& pen, const QBrush& fill)
{
    const qreal half = pen.widthF() / 2;
    // Dashes, cosmetic widths and pens wider than the corner keep the stroker.
    if (pen.style() != Qt::SolidLine || pen.isCosmetic() || half <= 0 || half > radius) {
        painter.save();
        painter.setPen(pen);
        painter.setBrush(fill);
        painter.drawRoundedRect(outline, radius, radius);
        painter.restore();
        return;
    }
    if (fill.style() != Qt::NoBrush) {
        QPainterPath inside;
        inside.addRoundedRect(outline, radius, radius);
        painter.fillPath(inside, fill);
    }
    // A stroke of a circular corner is the ring between two circles half its width either side.
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRoundedRect(outline.adjusted(-half, -half, half, half), radius + half, radius + half);
    ring.addRoundedRect(outline.adjusted(half, half, -half, -half), radius - half, radius - half);
    painter.fillPath(ring, pen.brush());
}

} // namespace oravela
