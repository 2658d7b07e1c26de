#pragma once

class QWidget;

namespace oravela {

// For a widget that stands over the window like a modal dialog (an overlay, a pop-up frame): moves the focus
// to the next (or previous) Tab stop inside `container`, going round its own stops and never reaching the
// page under it. Call it from the container's focusNextPrevChild. Answers false, moving nothing, once the
// container is hidden (its focus then leaves it the usual way: `moveTabWithin(this, next) ||
// Base::focusNextPrevChild(next)`).
bool moveTabWithin(QWidget* container, bool next);

} // namespace oravela
