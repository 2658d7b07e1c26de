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

} // namespace oravela
