#pragma once

namespace oravela {

class SaveAction;

// How a dialog that saves by itself was left: after a lost answer the change may be stored, so the page reads
// it again, without a notice of success.
enum class TimeClockDialogOutcome { dropped, saved, unconfirmed };

// Sets `mayHaveSaved` once a try of `action` ends without its answer; the flag lives as long as the action's
// dialog.
void noteLostAnswers(SaveAction* action, bool& mayHaveSaved);

} // namespace oravela
