#pragma once

#include "core/widgets/dialogs/form_dialog_end.h"

namespace oravela {

class SaveAction;

// Sets `mayHaveSaved` once a try of `action` ends without its answer; the flag lives as long as the action's
// dialog.
void noteLostAnswers(SaveAction* action, bool& mayHaveSaved);

} // namespace oravela
