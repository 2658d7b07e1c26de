/*
 * Counts and paints wrapped card text with the same wrapping rule, so a height measured from the
 * line count matches what is painted at the same font, width and line limit. Painting steps down
 * by the font's height per line, whatever height the layout gives the line. The cut last line and
 * single-line texts go through the tile text drawing instead of the layout.
 */
#include "core/widgets/board/board_card_text.h"

#include "core/widgets/conversation/tile_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace oravela {

namespace {

QTextOption wrappingOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

int boardCardTextLines(const QString& text, const QFont& font, int width, int maxLines)
{
    if (text.isEmpty() || maxLines <= 0)
        return 0;
    QTextLayout layout(text, font);
    layout.setTextOption(wrappingOption());
    layout.beginLayout();
    int lines = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A card narrower than its margins can give a width of zero or less; one pixel keeps the
        // layout valid.
        line.setLineWidth(std::max(1, width));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// The cut last line is drawn in the painter's own font, so the painter must already carry `font`,
// or that line would differ from the ones above it.
void paintBoardCardText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, int maxLines)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.setTextOption(wrappingOption());
    layout.beginLayout();
    int y = rect.top();
    for (int line = 0; line < maxLines; ++line) {
        QTextLine shown = layout.createLine();
        if (!shown.isValid())
            break;
        shown.setLineWidth(std::max(1, rect.width()));
        const QRect row(rect.left(), y, rect.width(), metrics.height());
        const int start = shown.textStart();
        // With two lines allowed and 50 characters, a second line covering 20 to 37 ends before
        // the text does, so everything from 20 on is elided into this row.
        if (line == maxLines - 1 && start + shown.textLength() < text.size()) {
            drawBoardCardLine(painter, row, metrics.elidedText(text.mid(start), Qt::ElideRight, rect.width()));
            break;
        }
        // The line laid out above, drawn as it is: drawing its text into the row would lay it out again.
        shown.setPosition(QPointF(0, 0));
        // Centred in its row, as the layout's line height may differ from the font's.
        shown.draw(&painter, QPointF(row.left(), row.top() + (row.height() - shown.height()) / 2));
        y += metrics.height();
    }
    layout.endLayout();
}

void drawBoardCardLine(QPainter& painter, const QRect& box, const QString& text)
{
    drawTileLine(painter, box.left(), box, text, QFontMetricsF(painter.font()));
}

} // namespace oravela
