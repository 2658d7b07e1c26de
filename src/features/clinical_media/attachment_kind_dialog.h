#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

enum class AttachmentKind { exam, other };

// Asks whether the file being attached to a record is an exam result or another file; nothing when the
// user gave up. The answer key of ModalAnswers is the choice dialog's (the values "exam" and "other").
QCoro::Task<std::optional<AttachmentKind>> showAttachmentKindDialog(QWidget* context);

} // namespace oravela
