#pragma once

#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Lets the user pick a duplicate registration and move its history into `patient`. Saved after a merge;
// unconfirmed when left after a merge whose answer was lost (the records may be joined); else left.
QCoro::Task<FormDialogEnd> showPatientMergeDialog(
    QWidget* context, QJsonObject patient, std::optional<QJsonObject> source = {});

} // namespace oravela
