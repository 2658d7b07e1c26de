#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPainter;
class QRectF;

namespace oravela {

// A font of the painted rows with its metrics, so each text drawn does not look the font up again.
struct TileTextFont
{
    QFont font;
    QFontMetricsF metrics;

    TileTextFont(const QFont& base, int pixels, QFont::Weight weight);
};

// Draws one line of `text` from `left`, its baseline centred in `box`'s height. The text must already fit
// (cut by the caller): a drawText into a rectangle lays the whole text out again on every call, which is
// most of the cost of painting a row.
void drawTileLine(QPainter& painter, qreal left, const QRectF& box, const QString& text, const TileTextFont& font);
// The same in the painter's font, whose metrics are `metrics`.
void drawTileLine(QPainter& painter, qreal left, const QRectF& box, const QString& text, const QFontMetricsF& metrics);

} // namespace oravela
