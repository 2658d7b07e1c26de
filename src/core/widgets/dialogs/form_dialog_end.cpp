/*
 * Runs a self-saving dialog and turns its answer into one of three endings.
 */
#include "core/widgets/dialogs/form_dialog_end.h"

#include "core/widgets/dialogs/app_dialog.h"

#include <QVariant>

#include <optional>

namespace oravela {

QCoro::Task<FormDialogEnd> runFormDialog(AppDialog* dialog, QString answerKey, std::shared_ptr<const bool> answerLost)
{
    QCoro::Task<std::optional<QVariant>> running = runAppDialog(dialog, answerKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (answer && answer->toBool())
        co_return FormDialogEnd::saved;
    // Read only after the dialog ended, to see a loss noted while it ran; a null pointer counts as
    // not lost.
    co_return answerLost&&* answerLost ? FormDialogEnd::unconfirmed : FormDialogEnd::left;
}

} // namespace oravela
