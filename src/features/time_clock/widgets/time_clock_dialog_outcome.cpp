/*
 * Raises the caller's flag when a failure notice tells of a lost answer; a later failure of
 * another kind does not lower it.
 */
#include "features/time_clock/widgets/time_clock_dialog_outcome.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/save_action.h"

namespace oravela {

void noteLostAnswers(SaveAction* action, bool& mayHaveSaved)
{
    QObject::connect(action, &SaveAction::failed, action, [&mayHaveSaved](const QString& notice) {
        if (tellsOfLostAnswer(notice))
            mayHaveSaved = true;
    });
}

} // namespace oravela
