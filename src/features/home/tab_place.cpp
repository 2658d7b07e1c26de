/*
 * Moves the focusable widgets inside a late-made widget to a chosen place in the Tab order, by
 * collecting them behind an anchor and chaining the list.
 */
#include "features/home/tab_place.h"

#include "core/widgets/foundation/tab_chain.h"

#include <QList>
#include <QWidget>

namespace oravela {

void takeTabPlaceAfter(QWidget* before, QWidget* made)
{
    QWidget* anchor = before;
    // Walks back to a widget that takes focus; the window ends the walk when there is none.
    while (anchor->focusPolicy() == Qt::NoFocus && !anchor->isWindow())
        anchor = anchor->previousInFocusChain();
    QList<QWidget*> order { anchor };
    // Stops at the first widget outside `made`, or on coming full circle.
    for (QWidget* next = made->nextInFocusChain(); next != made && made->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() != Qt::NoFocus)
            order.append(next);
    }
    chainTabOrder(order);
}

} // namespace oravela
