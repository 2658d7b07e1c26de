#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AccessMemberApi;
class TaskApi;

// What one load of the task page brings: the board of a pipe (its columns with their tasks in stored
// order), every pipe the user can pick, the templates and the archived pipes, and the clinic's members.
struct TaskBoardData
{
    JsonList columns;
    JsonList pipes;
    JsonList pipeTemplates;
    JsonList archivedPipes;
    // The pipe the board is of (the service's choice when none was asked for).
    std::optional<QString> pipeId;
    JsonList members;
};

TaskBoardData taskBoardDataFrom(const QJsonObject& board, JsonList members);

// The board of `pipeId` (the service chooses without one) and the members, asked at once; either failure
// fails the load.
QCoro::Task<TaskBoardData> fetchTaskBoardData(
    const TaskApi* tasks, const AccessMemberApi* members, std::optional<QString> pipeId);

} // namespace oravela
