#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

inline const QString examTextResultDialogKey = QStringLiteral("exam_text_result");

// A typed result in full, titled with its exam tag; ends when it closes.
QCoro::Task<> showExamTextResultDialog(QWidget* context, QJsonObject result);

} // namespace oravela
