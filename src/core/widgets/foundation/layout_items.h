#pragma once

class QLayout;
class QWidget;

namespace oravela {

// Empties a layout a screen fills again: every item goes, with its widget and, for a nested layout, what
// that layout held.
void deleteLayoutItems(QLayout* layout);

// A row holding `widget` at its start with the rest left free, so that a button in a full-width form line keeps
// its own width.
QWidget* atLineStart(QWidget* widget);

} // namespace oravela
