#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

inline const QString recordingDeletionDialogKey = QStringLiteral("recordingDeletion");

// "Excluir gravação": asks the reason and sends the deletion request from the dialog, which stays open with
// the reason typed until the service accepted it. Answers the service's reply; none when cancelled or when
// the reason was left blank (nothing is sent then).
QCoro::Task<std::optional<QJsonObject>> askRecordingDeletion(QWidget* context, QString patientId, QString sessionId);

} // namespace oravela
