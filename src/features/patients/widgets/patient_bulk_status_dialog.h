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

// The same question for every patient of the page's filter (`total` of them), or of the whole clinic when
// no filter is set.
QCoro::Task<std::optional<QString>> askPatientFilterBulkStatus(QWidget* context, qint64 total, bool filtered);

} // namespace oravela
