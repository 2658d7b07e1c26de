#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class RecordingController;

// Stops the recording and says how it went on `context`: `finishedText` after a save (none: nothing), a
// warning when no audio was captured, the error otherwise.
QCoro::Task<void> stopRecordingAndTell(RecordingController& controller, QWidget* context, QString finishedText = {});

} // namespace oravela
