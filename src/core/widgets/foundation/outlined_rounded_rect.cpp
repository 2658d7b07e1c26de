#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QPainter>

#include <algorithm>

namespace oravela {

QPainterPath roundedRingPath(const QRectF& along, qreal radius, qreal width)
{
    // A stroke of a circular corner is the ring between two circles half its width either side.
    const qreal half = width / 2;
    const qreal inner = std::max<qreal>(0, radius - half);
    QPainterPath ring;
    ring.addRoundedRect(along.adjusted(-half, -half, half, half), radius + half, radius + half);
    ring.addRoundedRect(along.adjusted(half, half, -half, -half), inner, inner);
    return ring;
}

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
    painter.fillPath(roundedRingPath(outline, radius, pen.widthF()), pen.brush());
}

} // namespace oravela
