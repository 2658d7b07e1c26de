#pragma once

#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

inline const QString recordingDeletionDialogKey = QStringLiteral("recordingDeletion");

// How the deletion dialog ended, with the service's reply once it took the request.
struct RecordingDeletion
{
    FormDialogEnd end = FormDialogEnd::left;
    QJsonObject reply;
};

// "Excluir gravação": asks the reason and sends the deletion request from the dialog, which stays open with
// the reason typed until the service accepted it. Left when cancelled or when the reason was left blank
// (nothing is sent then); unconfirmed when left after a lost answer (the request may have been taken).
QCoro::Task<RecordingDeletion> askRecordingDeletion(QWidget* context, QString patientId, QString sessionId);

} // namespace oravela
