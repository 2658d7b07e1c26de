#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

namespace oravela {

class AppDialog;

// Runs a fiscal dialog that closes with true once the service took its request, and then tells `notice`
// over the opener (when it is still shown). Also true, without the notice, when the dialog was left after its
// request's answer was lost (`answerLost`, its save's): the request may stand, so the opener reads its list
// again. False for any other way out.
QCoro::Task<bool> fiscalDialogAccepted(QPointer<QWidget> opener, AppDialog* dialog, QString answerKey, QString notice,
    std::shared_ptr<const bool> answerLost);

} // namespace oravela
