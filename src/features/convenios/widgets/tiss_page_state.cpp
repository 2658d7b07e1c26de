/*
 * Chooses which face a list page shows from its load state, and bundles a confirmed action with
 * its success and failure notices.
 */
#include "features/convenios/widgets/tiss_page_state.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/page_scaffold.h"

#include <utility>

namespace oravela {

void showTissListState(PageScaffold* scaffold, LoadStatus status, bool held, bool empty, const QString& error)
{
    if (status == LoadStatus::failed) {
        scaffold->setErrorMessage(error);
        scaffold->setStatus(PageStatus::error);
    } else if (!held || (status == LoadStatus::loading && empty)) {
        // Reloading three held rows keeps them on screen; reloading a held but empty list shows
        // the skeleton again.
        scaffold->setStatus(PageStatus::loading);
    } else {
        scaffold->setStatus(empty ? PageStatus::empty : PageStatus::data);
    }
}

ConfirmedWrite tissListAction(QWidget* owner, ConfirmOptions question, std::function<QCoro::Task<>()> action,
    const QString& done, std::function<void()> reload)
{
    // The callbacks run after this function has returned, so they capture copies of the text and
    // of the reload function, not references.
    return { std::move(question), std::move(action),
        [owner, done, reload] {
            AppNotice::success(owner, done);
            reload();
        },
        [owner](std::exception_ptr error) {
            AppNotice::error(owner, writeFailureText(error, QStringLiteral("Não foi possível concluir.")));
        },
        reload };
}

} // namespace oravela
