#pragma once

class QWidget;

namespace oravela {

// Shows or hides `widget` unless it is already so. Showing polishes a widget and lays it out at once, even
// inside a page not shown yet and at a size not its own yet: one that will show with its parent is left to.
void whatsAppShowWhen(QWidget* widget, bool shown);

} // namespace oravela
