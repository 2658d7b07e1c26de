#include "features/fiscal/widgets/fiscal_dialog_answer.h"

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/notices/app_notice.h"

namespace oravela {

QCoro::Task<bool> fiscalDialogAccepted(QPointer<QWidget> opener, AppDialog* dialog, QString answerKey, QString notice)
{
    auto running = runAppDialog(dialog, std::move(answerKey));
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer || !answer->toBool())
        co_return false;
    if (opener)
        AppNotice::info(opener, notice);
    co_return true;
}

} // namespace oravela
