#pragma once

class QWidget;

namespace oravela {

// Validates every field of the form (each AppFieldFrame with a validator under `form`, in widget order)
// and shows their messages. On failure the first field in error is scrolled into view, a tenth of the
// viewport below its top, and its first input takes the focus. True when every field is valid.
bool validateAndScrollToFirstError(QWidget* form);

// Scrolls the nearest scroll area around `field` over 300 ms (ease-out) until the field's top sits a tenth
// of the way down the viewport, or as near as the area can scroll.
void scrollFieldIntoView(QWidget* field);

} // namespace oravela
