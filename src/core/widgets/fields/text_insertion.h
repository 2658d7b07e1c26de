#pragma once

#include <QString>

class QPlainTextEdit;

namespace oravela {

// Puts `text` over the selection of `field`, or at its cursor, or at the end of a field the user never
// placed a cursor in, and leaves the cursor right after it with nothing selected. Plain text only.
void insertAtCursor(QPlainTextEdit* field, const QString& text);

// Remembers that the user placed the cursor of `field` (moved it while the field had focus), so that a
// later insertion goes there rather than at the end.
void trackCursorPlacement(QPlainTextEdit* field);

} // namespace oravela
