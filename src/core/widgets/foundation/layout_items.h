#pragma once

class QLayout;

namespace oravela {

// Empties a layout a screen fills again: every item goes, with its widget and, for a nested layout, what
// that layout held.
void deleteLayoutItems(QLayout* layout);

} // namespace oravela
