#pragma once

class QWidget;

namespace oravela {

// Hides and schedules for deletion the direct child widgets and the layout of `owner`, so that a list can
// be rebuilt from inside the click of one of its own entries.
void retireChildren(QWidget* owner);
// Shows the direct child widgets of `owner` that were not retired (the list just rebuilt).
void showFreshChildren(QWidget* owner);

} // namespace oravela
