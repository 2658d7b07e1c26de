#pragma once

#include <QString>

namespace oravela {

class RichTextController;

// Inserting a text into a document the way the variable menu and the CID-10 button do: it replaces
// [index, index + length) and takes the character formatting found at that point; the cursor ends right
// after it with nothing selected.
void insertPlainTextAt(RichTextController& controller, int index, int length, const QString& text);

// Where inserted text lands when the editor has no cursor: just before the closing line break.
int documentInsertionEnd(const RichTextController& controller);

} // namespace oravela
