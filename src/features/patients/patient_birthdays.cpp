/*
 * Starts the birthdays dialog as a task tied to `context` and ignores its end.
 */
#include "features/patients/patient_birthdays.h"

#include "core/async/while_alive.h"
#include "features/patients/widgets/birthdays_dialog.h"

namespace oravela {

void openBirthdaysDialog(QWidget* context)
{
    whileAlive(context, showBirthdaysDialog(context), [] {});
}

} // namespace oravela
