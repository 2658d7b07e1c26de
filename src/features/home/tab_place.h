#pragma once

class QWidget;

namespace oravela {

// Puts the keys of `made` in the Tab order right after `before`, where they would have been had it been made with
// the shell: a widget made later goes to the end of the window's Tab order. Qt orders only widgets that take the
// focus, so the keys follow the last such widget up to `before`.
void takeTabPlaceAfter(QWidget* before, QWidget* made);

} // namespace oravela
