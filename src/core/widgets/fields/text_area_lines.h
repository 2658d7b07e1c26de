#pragma once

class QPlainTextEdit;

namespace oravela {

// Keeps a text area between `minLines` and `maxLines` lines high, growing with what is typed (wrapped
// lines count); past `maxLines` it scrolls.
void keepTextAreaLines(QPlainTextEdit* edit, int minLines, int maxLines);

} // namespace oravela
