#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// ModalAnswers key of the dialog that shows a colleague's call for attention.
inline const QString attentionNoticeDialogKey = QStringLiteral("attentionNotice");

// Shows a call for attention (its "title" and "body") until the user acknowledges it; completes when the
// dialog is gone, however it went.
QCoro::Task<void> showAttentionNotice(QWidget* context, QJsonObject attention);

} // namespace oravela
