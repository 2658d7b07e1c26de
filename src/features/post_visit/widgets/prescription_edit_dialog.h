#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

inline const QString prescriptionEditDialogKey = QStringLiteral("postVisitPrescriptionEdit");

// The medications of a prescription the AI prepared, edited row by row and saved from the dialog: it stays
// open with everything typed until the service accepted the save. Answers how it ended (left after a save whose
// answer was lost: the prescription may be changed).
QCoro::Task<FormDialogEnd> editPostVisitPrescription(QWidget* context, QString patientId, QJsonObject prescription);

// The medications as the dialog sends them, given the rows as edited and as read (an empty one for a row added):
// each row as read with the texts changed trimmed; a row added holds the six keys (empty ones too).
QJsonArray prescriptionEditBody(const JsonList& rows, const JsonList& opened);

} // namespace oravela
