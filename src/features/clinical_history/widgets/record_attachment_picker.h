#pragma once

#include "features/clinical_history/services/record_attachment_upload.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Asks what is being attached, then lets the user pick the files: plain files, or exam results each with
// its exam tag. Nothing when the user gave up or the view went away.
QCoro::Task<std::optional<PickedRecordAttachments>> pickRecordAttachments(QWidget* context);

} // namespace oravela
