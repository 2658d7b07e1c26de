#pragma once

class QAbstractScrollArea;

namespace oravela {

// Keeps mouse-wheel turns inside `area`: once it has reached its end, the wheel no longer scrolls what lies
// behind it (the page under a dialog, an outer list). Multi-line fields and dialog contents use it.
void stopScrollChain(QAbstractScrollArea* area);

} // namespace oravela
