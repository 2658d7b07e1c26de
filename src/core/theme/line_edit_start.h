#pragma once

class QWidget;

namespace oravela {

// A line edit the program fills (a saved title, a value loaded into a form) shows the start of its text, as
// the user would read it, rather than its end where Qt leaves the cursor. The user's own typing is left
// alone, and the program's own focus on the field (it sends the user there to type) puts the cursor after the
// text again. The program's style calls this for every widget it polishes.
void keepPrefilledTextAtStart(QWidget* widget);

} // namespace oravela
