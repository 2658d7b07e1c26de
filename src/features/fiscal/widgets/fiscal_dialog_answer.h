#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

class AppDialog;

// Runs a fiscal dialog that closes with true once the service took its request, and then tells `notice`
// over the opener (when it is still shown). False for any other way out.
QCoro::Task<bool> fiscalDialogAccepted(QPointer<QWidget> opener, AppDialog* dialog, QString answerKey, QString notice);

} // namespace oravela
