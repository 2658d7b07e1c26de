#pragma once

class QCompleter;

namespace oravela {

// Every suggestion field's list looks alike: bounded to 420 × 320, dense one-line rows cut with "…" and parted
// by a thin line. Call once the completer is set on its field.
void applySuggestionListLook(QCompleter* completer);

} // namespace oravela
