/*
 * Looks up a shaped line by text, font and resolution, shapes it on a miss and draws from the kept
 * layout. A text too wide for the area takes two lookups, the whole text to measure and its elided
 * form to draw.
 */
#include "core/widgets/data/one_line_text_cache.h"

#include "core/widgets/data/one_line_text.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

namespace oravela {

int OneLineTextCache::draw(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text)
{
    if (needsFullTextLayout(text))
        return drawOneLineText(painter, area, alignment, text);
    const QPaintDevice* device = painter.device();
    // Both resolutions share one number: 96 by 96 gives 96096.
    Key key { text, painter.font().key(), device ? device->logicalDpiY() * 1000 + device->logicalDpiX() : 0 };
    const Line& kept = line(painter, key);
    if (kept.line.naturalTextWidth() <= area.width())
        return drawLaidOutLine(painter, area, alignment, kept.layout, kept.line);
    key.text = painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width());
    // This insertion may evict the line behind `kept`, so `kept` must not be read after it.
    const Line& cut = line(painter, std::move(key));
    return drawLaidOutLine(painter, area, alignment, cut.layout, cut.line);
}

const OneLineTextCache::Line& OneLineTextCache::line(QPainter& painter, Key key)
{
    if (const Line* kept = m_lines.object(key))
        return *kept;
    auto* made = new Line;
    made->layout.setText(key.text);
    made->layout.setFont(QFont(painter.font(), painter.device()));
    made->line = layOutOneLine(made->layout);
    const Line& kept = *made;
    // The cache owns the line from here; the returned reference holds only until a later insertion
    // evicts it.
    m_lines.insert(std::move(key), made);
    return kept;
}

} // namespace oravela
