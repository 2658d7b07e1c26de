#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

enum class TaskRemoveChoice { archive, purge };

inline const QString taskRemoveDialogKey = QStringLiteral("task_remove");
inline const QString archivedTasksDialogKey = QStringLiteral("task_archived");

// "Excluir tarefa": whether to archive the task (restorable) or delete it for good; none when left.
QCoro::Task<std::optional<TaskRemoveChoice>> showTaskRemoveDialog(QWidget* context, QString title);

// How a row's action ended: `unknown` when its answer was lost (the task may be restored or gone).
enum class ArchivedTaskWrite { done, failed, unknown };

// What the archived list does with a row, and how it reads the archived tasks again.
struct ArchivedTaskActions
{
    std::function<QCoro::Task<ArchivedTaskWrite>(QString taskId)> restore;
    std::function<QCoro::Task<ArchivedTaskWrite>(QString taskId)> purge;
    std::function<QCoro::Task<JsonList>()> reread;
};

// "Tarefas arquivadas": the archived tasks with "Restaurar" and "Excluir definitivamente" (after a
// confirmation). A row leaves the list once its action worked; a refused one stays; after a lost answer the
// list is read again to show where the task stands.
QCoro::Task<> showArchivedTasksDialog(QWidget* context, JsonList tasks, ArchivedTaskActions actions);

} // namespace oravela
