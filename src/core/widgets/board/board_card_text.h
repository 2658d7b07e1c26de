#pragma once

#include <QString>

class QFont;
class QPainter;
class QRect;

namespace oravela {

// Card texts over several lines, painted without a widget: wrapped at word boundaries (anywhere for a word
// longer than the line), at most `maxLines` lines, the last one cut with "…" when the text goes on.
int boardCardTextLines(const QString& text, const QFont& font, int width, int maxLines);
void paintBoardCardText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font, int maxLines);

// One line of `text` in the painter's font, where drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text) puts
// it. The text must already fit (cut by the caller): drawn at its baseline, it is not laid out in the box
// first, which is most of the cost of a short text.
void drawBoardCardLine(QPainter& painter, const QRect& box, const QString& text);

} // namespace oravela
