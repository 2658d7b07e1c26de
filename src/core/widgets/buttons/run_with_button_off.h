#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

class QAbstractButton;

namespace oravela {

// Runs the work of a press with `button` off until it ends, so that a second press while the first one's
// write travels (or its dialog is open) sends nothing more. `owner` ends the wait when it goes; a failure
// the work did not tell itself is reported as unexpected.
void runWithButtonOff(QObject* owner, QAbstractButton* button, QCoro::Task<> work);

} // namespace oravela
