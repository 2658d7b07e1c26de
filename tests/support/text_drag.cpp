/*
 * Turns character positions in a label into points by measuring its text, and sends the mouse
 * events of a drag between two points.
 */
#include "text_drag.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

namespace oravela::tests {

QPoint labelTextPoint(const QLabel* label, int index)
{
    const QFontMetrics metrics(label->font());
    const int x
        = label->contentsRect().left() + label->margin() + metrics.horizontalAdvance(label->text().left(index)) + 1;
    return { x, label->height() / 2 };
}

void dragAcross(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    // From (10, 8) to (50, 8) this first move stops at (30, 8), before the end.
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

void dragOverLabel(QLabel* label, int from, int to)
{
    dragAcross(label, labelTextPoint(label, from), labelTextPoint(label, to));
}

} // namespace oravela::tests
