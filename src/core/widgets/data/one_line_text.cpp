/*
 * Measures a text by shaping it into a layout and draws from that same layout when it fits the
 * area. A text that is too wide is elided and shaped a second time, while one with line breaks or
 * tabs goes through QPainter::drawText. Each path returns the advance of what was drawn, not the
 * width of the area.
 */
#include "core/widgets/data/one_line_text.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace oravela {

// The layout keeps its shaped glyphs so that drawing does not shape again.
QTextLine layOutOneLine(QTextLayout& layout)
{
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the text does not wrap, so the natural width measures all of it.
    line.setLineWidth(0x01000000);
    layout.endLayout();
    return line;
}

int drawLaidOutLine(
    QPainter& painter, const QRect& area, Qt::Alignment alignment, const QTextLayout& layout, const QTextLine& line)
{
    const qreal width = line.naturalTextWidth();
    // Unrounded, as a rectangle of text measures it: a rounded height shifts centred text by a pixel.
    const qreal height = line.ascent() + line.descent();
    // Left and top are the defaults. In an area 100 wide, a text of 60 starts at 40 when
    // right-aligned and at 20 when centred.
    qreal x = 0;
    if (alignment & Qt::AlignRight)
        x = area.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x = (area.width() - width) / 2;
    qreal y = 0;
    if (alignment & Qt::AlignBottom)
        y = area.height() - height;
    else if (alignment & Qt::AlignVCenter)
        y = (area.height() - height) / 2;
    layout.draw(&painter, QPointF(area.x() + x, area.y() + y));
    return qRound(line.horizontalAdvance());
}

bool needsFullTextLayout(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar(0x9c);
    });
}

int drawOneLineText(
    QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text, Qt::TextElideMode mode)
{
    if (needsFullTextLayout(text)) {
        const QString shown = painter.fontMetrics().elidedText(text, mode, area.width());
        painter.drawText(area, int(alignment), shown);
        return painter.fontMetrics().horizontalAdvance(shown);
    }
    QTextLayout whole(text, painter.font(), painter.device());
    const QTextLine line = layOutOneLine(whole);
    if (line.naturalTextWidth() <= area.width())
        return drawLaidOutLine(painter, area, alignment, whole, line);
    // A QTextLine refers into its layout, so `cut` has to live until the line is drawn.
    QTextLayout cut(painter.fontMetrics().elidedText(text, mode, area.width()), painter.font(), painter.device());
    return drawLaidOutLine(painter, area, alignment, cut, layOutOneLine(cut));
}

} // namespace oravela
