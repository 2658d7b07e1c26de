/*
 * Builds a row's font together with its metrics and draws single lines from a computed baseline;
 * the TileTextFont overload sets the painter's font, then hands over to the metrics one.
 */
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
    painter.setFont(font.font);
    drawTileLine(painter, left, box, text, font.metrics);
}

void drawTileLine(QPainter& painter, qreal left, const QRectF& box, const QString& text, const QFontMetricsF& metrics)
{
    if (text.isEmpty())
        return;
    const qreal ascent = metrics.ascent();
    // With top 0, height 20, ascent 11 and descent 3, the baseline is 3 + 11 = 14.
    const qreal baseline = box.top() + (box.height() - ascent - metrics.descent()) / 2 + ascent;
    painter.drawText(QPointF(left, baseline), text);
}

} // namespace oravela
