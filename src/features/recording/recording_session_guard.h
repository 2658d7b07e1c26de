#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Before the signed-in session changes (a clinic switch, a sign-out) a recording still open is finished
// after asking, so its audio is saved under the session it belongs to. Answers false when the professional
// chose to stay.
QCoro::Task<bool> finishRecordingBeforeLeaving(QWidget* context);

} // namespace oravela
