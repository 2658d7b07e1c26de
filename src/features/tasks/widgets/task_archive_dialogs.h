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

// What the archived list does with a row; each answers whether it worked (the row then leaves the list).
struct ArchivedTaskActions
{
    std::function<QCoro::Task<bool>(QString taskId)> restore;
    std::function<QCoro::Task<bool>(QString taskId)> purge;
};

// "Tarefas arquivadas": the archived tasks with "Restaurar" and "Excluir definitivamente" (after a
// confirmation). A row leaves the list once its action worked; a failed one stays.
QCoro::Task<> showArchivedTasksDialog(QWidget* context, JsonList tasks, ArchivedTaskActions actions);

} // namespace oravela
