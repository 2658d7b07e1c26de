#pragma once

#include "core/widgets/notices/app_notice.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

class RecordingController;

// Stops the recording and says how it went on `context`: `finishedText` after a save (none: nothing), a
// notice of `emptyKind` when no audio was captured (the floating panel warns, the note's button informs), the
// error otherwise.
QCoro::Task<void> stopRecordingAndTell(RecordingController& controller, QWidget* context, QString finishedText = {},
    AppNoticeType emptyKind = AppNoticeType::warning);

} // namespace oravela
