#pragma once

#include <QList>

class QWidget;

namespace oravela {

// Puts the widgets one after the other in the window's Tab order, in the order given. For lists that are
// rebuilt: their new entries would otherwise come after everything created before them.
void chainTabOrder(const QList<QWidget*>& widgets);

// The Tab stops of `widget` (itself included) in the order Tab walks them in its window.
QList<QWidget*> tabStopsWithin(QWidget* widget);

// Puts the Tab stops inside `parts` (by default `place` itself) right after the last stop before `place`. A holder
// that builds its parts again keeps its own place in the order, but the new parts would come after everything
// made before them; parts shown elsewhere (floating over the page) are walked where their place is. A place that
// takes the focus itself comes before its parts.
void keepTabStopsInPlace(QWidget* place, QWidget* parts = nullptr);

} // namespace oravela
