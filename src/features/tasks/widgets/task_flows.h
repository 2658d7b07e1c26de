#pragma once

#include "features/tasks/widgets/task_page_context.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The flows on one task of the board: creating one in a column, opening one in its edit dialog, handing
// it to another member, archiving or deleting it, and the list of archived tasks. Each reloads the board
// after a change.
QCoro::Task<> createTaskInColumn(TaskPageContext page, QString columnId, QString columnName);
QCoro::Task<> editBoardTask(TaskPageContext page, QJsonObject task);
// True when the task was forwarded.
QCoro::Task<bool> forwardBoardTask(TaskPageContext page, QJsonObject task);
QCoro::Task<> removeBoardTask(TaskPageContext page, QString taskId, QString title);
QCoro::Task<> showArchivedBoardTasks(TaskPageContext page);

} // namespace oravela
