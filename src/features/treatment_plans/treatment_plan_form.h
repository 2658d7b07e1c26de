#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the editor shown as a dialog; the answer is the saved plan's id (a text).
inline const QString treatmentPlanFormDialogKey = QStringLiteral("treatment_plan_form");

// The plan editor in a dialog (at most 900 wide) for a new plan of the patient: answers the saved plan's id,
// or none when the user closed it without saving.
QCoro::Task<std::optional<QString>> showTreatmentPlanFormDialog(QWidget* context, QString patientId);

} // namespace oravela
