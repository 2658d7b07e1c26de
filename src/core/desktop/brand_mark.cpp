/*
 * Paints the mark from proportions of the requested size, so it keeps its shape at each size, and
 * wraps the engine that calls this painting in an icon.
 */
#include "core/desktop/brand_mark.h"

#include "core/desktop/brand_mark_icon_engine.h"
#include "core/theme/app_colors.h"

#include <QPainter>

namespace oravela {

QPixmap brandMarkPixmap(int size, qreal devicePixelRatio)
{
    const AppColorsExt& colors = AppColorsExt::light();
    // The buffer is in device pixels, the drawing in logical ones: size 32 at ratio 2 gives 64 by
    // 64 pixels, painted with coordinates from 0 to 32.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so the corners outside the disc need clearing.
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.sage600);
    painter.drawEllipse(box);

    // The "O" of the name as a light ring with a gold seed at its upper right.
    const qreal ring = size * 0.11;
    // At size 100 the ring's path runs from 26 to 74, and its pen of 11, centred on that path,
    // covers 20.5 to 79.5.
    const QRectF letter = box.adjusted(size * 0.26, size * 0.26, -size * 0.26, -size * 0.26);
    painter.setPen(QPen(colors.sage50, ring));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(letter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.gold400);
    const qreal seed = size * 0.15;
    // At size 100 the seed is 15 wide with its corner at 65.75, 19.25, so it straddles the ring's
    // upper right.
    painter.drawEllipse(QRectF(letter.right() - seed * 0.55, letter.top() - seed * 0.45, seed, seed));
    return pixmap;
}

QIcon programIcon()
{
    // QIcon owns the engine.
    return QIcon(new BrandMarkIconEngine());
}

} // namespace oravela
