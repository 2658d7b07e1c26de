/*
 * Shows a dialog and suspends the calling coroutine until its `finished` signal arrives.
 */
#include "core/widgets/dialogs/dialog_result.h"

#include "core/state/signal_wait.h"

namespace oravela {

QCoro::Task<std::optional<int>> openDialog(QDialog* dialog)
{
    // Created before the dialog is shown, so an early finish is not missed.
    SignalWait finished(dialog, &QDialog::finished);
    if ((dialog->windowFlags() & Qt::WindowType_Mask) == Qt::Popup)
        dialog->show();
    else
        dialog->open();
    const std::optional<std::tuple<int>> result = co_await finished;
    if (!result)
        co_return std::nullopt;
    co_return std::get<0>(*result);
}

} // namespace oravela
