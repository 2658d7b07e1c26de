#pragma once

#include <QPoint>

class QLabel;
class QWidget;

namespace oravela::tests {

// Where the character at `index` of a plain, left-aligned label starts (just inside it), in the label's
// coordinates; `index` may be the text's length for its end.
QPoint labelTextPoint(const QLabel* label, int index);
// A user's drag with the left button over `widget`, from `from` to `to` (the widget's coordinates), with a
// move on the way as the pointer gives them.
void dragAcross(QWidget* widget, QPoint from, QPoint to);
// Drags over the characters [from, to) of a plain label.
void dragOverLabel(QLabel* label, int from, int to);

} // namespace oravela::tests
