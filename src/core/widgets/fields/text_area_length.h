#pragma once

class QPlainTextEdit;

namespace oravela {

// Holds a text area to at most `maxCharacters`: what typing or pasting would add past it is dropped, as a
// one-line field's maximum length does.
void keepTextAreaLength(QPlainTextEdit* edit, int maxCharacters);

} // namespace oravela
