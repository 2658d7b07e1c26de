#pragma once

#include "features/tasks/widgets/task_page_context.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The columns of the board shown: created ("Nova coluna"), renamed and recoloured ("Editar coluna"), swapped
// with a neighbour and deleted. Each ends by reloading the board.
QCoro::Task<> createTaskColumn(TaskPageContext page);
QCoro::Task<> editTaskColumn(TaskPageContext page, QJsonObject column);
QCoro::Task<> moveTaskColumn(TaskPageContext page, int fromIndex, int toIndex);
// Refused while the column holds tasks (counted in the stored board, not among those shown); after the
// last column of a thematic pipe, offers to delete the pipe too.
QCoro::Task<> deleteTaskColumn(TaskPageContext page, QString columnId, QString columnName);

} // namespace oravela
