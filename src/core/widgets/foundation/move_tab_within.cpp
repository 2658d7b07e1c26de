#include "core/widgets/foundation/move_tab_within.h"

#include <QApplication>
#include <QWidget>

namespace oravela {

namespace {

bool takesTabWithin(const QWidget* container, const QWidget* widget)
{
    return container->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
        && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

} // namespace

bool moveTabWithin(QWidget* container, bool next)
{
    if (!container->isVisible())
        return false;
    QWidget* from = QApplication::focusWidget();
    if (!from || !container->isAncestorOf(from))
        from = container;
    // The window's chain leaves the container and comes back into it: the first stop inside is the next one.
    QWidget* candidate = from;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate && takesTabWithin(container, candidate)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate && candidate != from);
    return true;
}

} // namespace oravela
