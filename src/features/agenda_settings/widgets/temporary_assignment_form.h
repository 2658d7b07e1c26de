#pragma once

#include "core/json/json_read.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// ModalAnswers key of the form; the answer is a bool.
inline const QString temporaryAssignmentFormKey = QStringLiteral("temporary_assignment");

// "Nova substituição": who is covered, by whom, from when to when and why. True once the service stored
// it; the form stays open with its choices when it refuses.
QCoro::Task<bool> showTemporaryAssignmentForm(QWidget* context, JsonList members);

} // namespace oravela
