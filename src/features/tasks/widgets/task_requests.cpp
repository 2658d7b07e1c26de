/*
 * Awaits a write and turns its exception into a value; the second form builds on the first and
 * adds the notice and the reload.
 */
#include "features/tasks/widgets/task_requests.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/notices/app_notice.h"

namespace oravela {

QCoro::Task<TaskWriteOutcome> awaitTaskWrite(QCoro::Task<> write)
{
    TaskWriteOutcome outcome;
    try {
        co_await std::move(write);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

QCoro::Task<bool> awaitTaskWrite(TaskPageContext page, QCoro::Task<> write, QString failureContext)
{
    QCoro::Task<TaskWriteOutcome> waiting = awaitTaskWrite(std::move(write));
    const TaskWriteOutcome outcome = co_await std::move(waiting);
    const std::exception_ptr failure = outcome.failure;
    // Checked before the failure, because the notice needs a living page; a write that succeeded
    // after the page closed therefore also gives false.
    if (!page.alive())
        co_return false;
    if (failure) {
        AppNotice::show(page.page, errorNotice(failureContext, failure));
        // The write may be done: the board shows what the service holds.
        if (isOutcomeUnknown(failure))
            page.reload();
        co_return false;
    }
    co_return true;
}

} // namespace oravela
