#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// ModalAnswers key of the dialog; the answer is a bool (send or not).
inline const QString callAttentionDialogKey = QStringLiteral("callAttention");

// Asks for an optional message and sends a highlighted call for attention to a member of the team
// (`memberName` "Colaborador" when the caller has no name). True only when the call was sent; the outcome
// is told in a notice while `context` lives.
QCoro::Task<bool> showCallAttentionDialog(QWidget* context, QString memberName, qint64 userId);

} // namespace oravela
