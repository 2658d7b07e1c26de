#pragma once

#include <QList>

class QWidget;

namespace oravela {

// Puts the widgets one after the other in the window's Tab order, in the order given. For lists that are
// rebuilt: their new entries would otherwise come after everything created before them.
void chainTabOrder(const QList<QWidget*>& widgets);

} // namespace oravela
