#pragma once

#include <QString>
#include <Qt>

class QPainter;
class QRect;
class QTextLayout;
class QTextLine;

namespace oravela {

// One line of text in the painter's font and pen, elided to the area's width and placed by the alignment
// where a drawn rectangle of text would put it. Shaping dominates painting many short texts, so a text that
// fits is shaped once and drawn from the layout that measured it; only a text too wide is shaped again.
// Answers the drawn text's advance, as the font metrics would measure it, for what follows it on the line.
// Whether a text holds characters that one plain line would show differently from a laid-out text
// (line breaks, tabs): those go through the full text layout.
bool needsFullTextLayout(const QString& text);

int drawOneLineText(QPainter& painter, const QRect& area, Qt::Alignment alignment, const QString& text,
    Qt::TextElideMode mode = Qt::ElideRight);

// Lays the layout's text out on one unbounded line, its glyphs kept for drawing, for a caller that keeps layouts
// of texts it draws again.
QTextLine layOutOneLine(QTextLayout& layout);

// Draws a line laid out by layOutOneLine where drawOneLineText would put it; answers its advance.
int drawLaidOutLine(
    QPainter& painter, const QRect& area, Qt::Alignment alignment, const QTextLayout& layout, const QTextLine& line);

} // namespace oravela
