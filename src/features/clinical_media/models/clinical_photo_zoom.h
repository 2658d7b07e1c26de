#pragma once

#include <QPointF>
#include <QTransform>

namespace oravela {

// The compare views zoom between their fitted size and six times it.
inline constexpr qreal clinicalPhotoMinZoom = 1.0;
inline constexpr qreal clinicalPhotoMaxZoom = 6.0;

// The largest scale of the matrix on either axis.
qreal clinicalPhotoZoomScale(const QTransform& zoom);
// One wheel step over `viewPos`: 0.9 scrolling down, 1.1 otherwise, clamped to 1…6, about the content point
// under the pointer so that it stays put.
QTransform clinicalPhotoWheelZoom(const QTransform& zoom, const QPointF& viewPos, bool scrollingDown);
// The reveal line after a drag of `dx` over a view `width` wide, clamped to 0…1.
qreal clinicalPhotoDraggedSplit(qreal split, qreal dx, qreal width);

} // namespace oravela
