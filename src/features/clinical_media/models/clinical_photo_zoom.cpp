#include "features/clinical_media/models/clinical_photo_zoom.h"

#include <algorithm>
#include <cmath>

namespace oravela {

qreal clinicalPhotoZoomScale(const QTransform& zoom)
{
    return std::max(std::hypot(zoom.m11(), zoom.m12()), std::hypot(zoom.m21(), zoom.m22()));
}

QTransform clinicalPhotoWheelZoom(const QTransform& zoom, const QPointF& viewPos, bool scrollingDown)
{
    const QPointF content = zoom.inverted().map(viewPos);
    const qreal scale = clinicalPhotoZoomScale(zoom);
    const qreal next = std::clamp((scrollingDown ? 0.9 : 1.1) * scale, clinicalPhotoMinZoom, clinicalPhotoMaxZoom);
    const qreal step = next / scale;
    // Content is mapped by the step first, then by the old matrix: scaling about the pointed content point.
    QTransform about;
    about.translate(content.x(), content.y());
    about.scale(step, step);
    about.translate(-content.x(), -content.y());
    return about * zoom;
}

qreal clinicalPhotoDraggedSplit(qreal split, qreal dx, qreal width)
{
    if (width <= 0)
        return split;
    return std::clamp((split * width + dx) / width, 0.0, 1.0);
}

} // namespace oravela
