/*
 * Runs a form dialog to its end and turns the ways it can finish into one bool, showing the notice
 * only for a confirmed save.
 */
#include "features/fiscal/widgets/fiscal_dialog_answer.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/notices/app_notice.h"

namespace oravela {

QCoro::Task<bool> fiscalDialogAccepted(QPointer<QWidget> opener, AppDialog* dialog, QString answerKey, QString notice,
    std::shared_ptr<const bool> answerLost)
{
    auto running = runFormDialog(dialog, std::move(answerKey), std::move(answerLost));
    const FormDialogEnd end = co_await std::move(running);
    if (end == FormDialogEnd::left)
        co_return false;
    // The opener can be destroyed while the dialog is open; the QPointer is then null.
    if (end == FormDialogEnd::saved && opener)
        AppNotice::info(opener, notice);
    co_return true;
}

} // namespace oravela
