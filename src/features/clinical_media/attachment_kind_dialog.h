#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

enum class AttachmentKind { exam, other };

// The answer key of the kind dialog in ModalAnswers (the values "exam" and "other").
inline const QString attachmentKindDialogKey = QStringLiteral("attachment_kind");

// Asks whether the file being attached to a record is an exam result or another file; nothing when the
// user gave up.
QCoro::Task<std::optional<AttachmentKind>> showAttachmentKindDialog(QWidget* context);

} // namespace oravela
