#include "core/widgets/conversation/tile_text.h"

#include "core/theme/pixel_font.h"

#include <QPainter>

namespace oravela {

TileTextFont::TileTextFont(const QFont& base, int pixels, QFont::Weight weight)
    : font(pixelFont(base, pixels, weight))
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
