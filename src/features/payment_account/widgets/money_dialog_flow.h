#pragma once

#include "features/payment_account/outflow_code_dialog.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class AppDialog;

// How the money dialogs run and answer.

// One outflow as a dialog's save runs it: through the outflow code, the success notice on `noticeContext`
// (the answer's `message`, else `done`); `SaveCancelled` when the user gave up at the code. A failure after
// which the money may have left (`mayHaveLeft`, else an unknown outcome) tells `onUnconfirmed` first.
struct OutflowSend
{
    QPointer<QWidget> dialog;
    QPointer<OutflowAttempt> attempt;
    OutflowCall call;
    QPointer<QWidget> noticeContext;
    QString done;
    std::function<void()> onUnconfirmed = {};
    std::function<bool(std::exception_ptr)> mayHaveLeft = {};
};
QCoro::Task<> sendOutflow(OutflowSend send);

// The answer of a read the dialog shows (a quote, a Pix code, a boleto); none after a notice with the reason
// (or `fallback`) when it failed, or when `dialog` is gone.
QCoro::Task<std::optional<QJsonObject>> readForMoneyDialog(
    QPointer<QWidget> dialog, QCoro::Task<QJsonObject> request, QString fallback);

// Runs the dialog: true or false as it closed with, none when it was closed otherwise.
QCoro::Task<std::optional<bool>> moneyDialogAnswer(AppDialog* dialog, QString answerKey);

} // namespace oravela
