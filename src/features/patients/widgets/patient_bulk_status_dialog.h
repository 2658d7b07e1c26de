#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the bulk status question; the answer is the status text.
inline const QString patientBulkStatusDialogKey = QStringLiteral("patientBulkStatus");

// Asks which status the `count` selected patients take: "Ativo", "Inativo", or nothing when dismissed.
QCoro::Task<std::optional<QString>> askPatientBulkStatus(QWidget* context, int count);

} // namespace oravela
