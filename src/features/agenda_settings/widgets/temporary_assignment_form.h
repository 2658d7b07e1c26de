#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// ModalAnswers key of the form; the answer is a bool.
inline const QString temporaryAssignmentFormKey = QStringLiteral("temporary_assignment");

// "Nova substituição": who is covered, by whom, from when to when and why. Saved once the service stored
// it, unconfirmed when it was left after a lost answer; the form stays open with its choices when it refuses.
QCoro::Task<FormDialogEnd> showTemporaryAssignmentForm(QWidget* context, JsonList members);

} // namespace oravela
