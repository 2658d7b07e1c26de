#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

inline const QString recordingTrashDialogKey = QStringLiteral("recordingTrash");

// "Lixeira de gravações": the patient's recordings deleted lately, each with "Restaurar" (the row leaves
// the list and `restored` runs; the dialog stays open). Completes when it is closed.
QCoro::Task<> showRecordingTrashDialog(
    QWidget* context, QString patientId, JsonList trashed, std::function<void()> restored);

} // namespace oravela
