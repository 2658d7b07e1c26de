#include "core/widgets/conversation/tile_line_cache.h"

#include "core/widgets/data/one_line_text.h"

#include <QPainter>

namespace oravela {

namespace {

// Separates the variants of a text of several lengths, the longest first.
constexpr QChar variantSeparator(0x9c);

} // namespace

const TileLineCache::Line& TileLineCache::line(
    QPainter& painter, const QString& text, const TileTextFont& font, int fontSlot, int room)
{
    Key key { text, fontSlot, room };
    if (const Line* kept = m_lines.object(key))
        return *kept;
    auto* made = new Line;
    made->text = text;
    made->advance = font.metrics.horizontalAdvance(text);
    // Most texts fit their room: cut only those that do not, measuring them again once cut. A text holding
    // its length variants is left to the metrics to choose among them.
    if (room != whole && (made->advance > std::max(0, room) || text.contains(variantSeparator))) {
        made->text = font.metrics.elidedText(text, Qt::ElideRight, std::max(0, room));
        made->advance = font.metrics.horizontalAdvance(made->text);
    }
    // Tabs and breaks read differently laid out than drawn at a point: those are drawn as they come.
    if (!made->text.isEmpty() && !needsFullTextLayout(made->text)) {
        made->layout.setText(made->text);
        made->layout.setFont(QFont(font.font, painter.device()));
        layOutOneLine(made->layout);
        made->laidOut = true;
    }
    const Line& kept = *made;
    m_lines.insert(std::move(key), made);
    return kept;
}

void TileLineCache::draw(QPainter& painter, qreal left, const QRectF& box, const Line& line, const TileTextFont& font)
{
    if (!line.laidOut) {
        drawTileLine(painter, left, box, line.text, font);
        return;
    }
    const qreal ascent = font.metrics.ascent();
    const qreal baseline = box.top() + (box.height() - ascent - font.metrics.descent()) / 2 + ascent;
    const QTextLine laid = line.layout.lineAt(0);
    laid.draw(&painter, QPointF(left, baseline - laid.ascent()));
}

} // namespace oravela
