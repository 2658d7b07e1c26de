#include "core/widgets/conversation/tile_text.h"

#include <QPainter>

namespace oravela {

namespace {

QFont tileTextFont(const QFont& base, int pixels, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

} // namespace

TileTextFont::TileTextFont(const QFont& base, int pixels, QFont::Weight weight)
    : font(tileTextFont(base, pixels, weight))
    , metrics(font)
{
}

void drawTileLine(QPainter& painter, qreal left, const QRectF& box, const QString& text, const TileTextFont& font)
{
    if (text.isEmpty())
        return;
    const qreal ascent = font.metrics.ascent();
    const qreal baseline = box.top() + (box.height() - ascent - font.metrics.descent()) / 2 + ascent;
    painter.setFont(font.font);
    painter.drawText(QPointF(left, baseline), text);
}

} // namespace oravela
