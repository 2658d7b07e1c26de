#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

class QPainter;

namespace oravela {

// QPainter::drawRoundedRect(`outline`, `radius`, `radius`) with `pen` and `fill`, drawn as two fills: the
// outline as a ring between the pen's two edges, the inside under it. Antialiased strokes of a large
// rounded rectangle cost several times the fills, which shows on lists that paint many cards per frame.
// The line a pen of `width` would stroke along the rounded rectangle, as an area to fill.
QPainterPath roundedRingPath(const QRectF& along, qreal radius, qreal width);

void paintOutlinedRoundedRect(
    QPainter& painter, const QRectF& outline, qreal radius, const QPen& pen, const QBrush& fill);

} // namespace oravela
