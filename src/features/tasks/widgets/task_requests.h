#pragma once

#include "features/tasks/widgets/task_page_context.h"

#include <qcoro/qcorotask.h>

#include <exception>

namespace oravela {

// How one write of a flow ended: its failure, null when it worked.
struct TaskWriteOutcome
{
    std::exception_ptr failure;
};

// Awaits one write of a flow.
QCoro::Task<TaskWriteOutcome> awaitTaskWrite(QCoro::Task<> write);
// The same, telling a failure as "<failureContext>: <reason>" while the page lives (and reading the board
// again when the answer was lost); true only when the write worked and the page is still open.
QCoro::Task<bool> awaitTaskWrite(TaskPageContext page, QCoro::Task<> write, QString failureContext);

} // namespace oravela
