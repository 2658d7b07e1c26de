#pragma once

class QWidget;

namespace oravela {

// Whenever focus lands on a widget inside `root` (opening, Tab, a click, a shortcut), every scroll area of
// `root` around that widget scrolls just enough to show it; a glide already under way is left to finish.
void keepFocusedFieldInView(QWidget* root);

} // namespace oravela
