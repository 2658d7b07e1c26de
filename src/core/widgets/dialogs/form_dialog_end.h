#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace oravela {

class AppDialog;

// How a dialog that saves by itself was left. After a save whose answer was lost the record may be stored,
// so the page reads it again, without telling it saved.
enum class FormDialogEnd { left, saved, unconfirmed };

// Runs the dialog (as runAppDialog) and answers how it ended: saved when it closed with true, unconfirmed
// when it was left once `answerLost` was set (`SaveAction::answerLost`), else left.
QCoro::Task<FormDialogEnd> runFormDialog(AppDialog* dialog, QString answerKey, std::shared_ptr<const bool> answerLost);
inline QCoro::Task<FormDialogEnd> runFormDialog(
    AppDialog* dialog, const char* answerKey, std::shared_ptr<const bool> answerLost)
{
    return runFormDialog(dialog, QString::fromUtf8(answerKey), std::move(answerLost));
}

} // namespace oravela
