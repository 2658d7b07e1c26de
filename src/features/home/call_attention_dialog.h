#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// ModalAnswers key of the dialog; the answer is a bool (the call was sent or not).
inline const QString callAttentionDialogKey = QStringLiteral("callAttention");

// Asks for an optional message and sends a highlighted call for attention to a member of the team
// (`memberName` "Colaborador" when the caller has no name). The dialog closes only once the call was sent
// (a failure is told in it and keeps the message); true only when it was sent, which a notice tells while
// `context` lives.
QCoro::Task<bool> showCallAttentionDialog(QWidget* context, QString memberName, qint64 userId);

} // namespace oravela
