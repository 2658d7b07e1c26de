#pragma once

#include "features/tasks/widgets/task_page_context.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The clinic's thematic pipes: created (blank or from a template) and then shown, renamed, archived (the
// service then picks the pipe shown), deleted (a pipe that still holds tasks is offered the archive
// instead), restored from the archived list (and shown). A member's own pipe has only the explanation.
QCoro::Task<> createTaskPipe(TaskPageContext page);
QCoro::Task<> renameTaskPipe(TaskPageContext page, QJsonObject pipe);
QCoro::Task<> archiveTaskPipe(TaskPageContext page, QJsonObject pipe);
QCoro::Task<> deleteTaskPipe(TaskPageContext page, QJsonObject pipe, bool alreadyConfirmed = false);
// After the last column of a thematic pipe went: asks whether the pipe goes too.
QCoro::Task<> offerToDeleteEmptyPipe(TaskPageContext page);
QCoro::Task<> explainMemberPipe(TaskPageContext page);
// The archived pipes of the last load (no request), each with "Restaurar".
QCoro::Task<> showArchivedTaskPipes(TaskPageContext page);

} // namespace oravela
