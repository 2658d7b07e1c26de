#pragma once

class QWidget;

namespace oravela {

// Hides and schedules for deletion the direct child widgets and the layout of `owner`, so that a list can
// be rebuilt from inside the click of one of its own entries.
void retireChildren(QWidget* owner);
// Shows the direct child widgets of `owner` that were not retired (the list just rebuilt). Inside a hidden
// owner they stay as they are and show with it: a shown widget is styled at once, and the hidden rail, drawer
// and bottom bar would be styled at every start for nothing.
void showFreshChildren(QWidget* owner);

} // namespace oravela
