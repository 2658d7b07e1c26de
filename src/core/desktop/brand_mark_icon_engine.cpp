/*
 * Answers an icon's requests by painting the mark afresh as a square that fits the area asked for.
 * Mode and state are ignored, so a disabled or selected icon looks like the normal one.
 */
#include "core/desktop/brand_mark_icon_engine.h"

#include "core/desktop/brand_mark.h"

#include <QPainter>

namespace oravela {

namespace {

// At least 1, because an empty or invalid size would give a null pixmap that cannot be painted on.
int squareSide(const QSize& size) { return qMax(1, qMin(size.width(), size.height())); }

} // namespace

void BrandMarkIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    const int side = squareSide(rect.size());
    // Centres the square: a 40 by 24 area gives side 24, moved 8 to the right.
    const QRect square(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side, side);
    painter->drawPixmap(square, brandMarkPixmap(side, painter->device()->devicePixelRatioF()));
}

QPixmap BrandMarkIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    // Ratio 1, so the pixmap has exactly as many pixels as the size asked for.
    return brandMarkPixmap(squareSide(size), 1.0);
}

QSize BrandMarkIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    const int side = squareSide(size);
    return QSize(side, side);
}

QList<QSize> BrandMarkIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    // Nominal sizes for callers that choose from a list; painting is not limited to them.
    return { QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(128, 128),
        QSize(256, 256) };
}

QIconEngine* BrandMarkIconEngine::clone() const { return new BrandMarkIconEngine(*this); }

} // namespace oravela
