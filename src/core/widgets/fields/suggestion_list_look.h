#pragma once

class QCompleter;

namespace oravela {

// The look of a suggestion field's list: at most 420 wide and 320 high, one dense row per suggestion on one
// line cut with "…", a 1 px divider between rows. Call once the completer is set on its field.
void applySuggestionListLook(QCompleter* completer);

} // namespace oravela
