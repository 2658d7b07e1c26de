/*
 * Turns the service's board answer and the member list into one TaskBoardData. The fetch starts
 * two requests, awaits them one after the other and hands both results to the plain converter,
 * which picks the board's lists out by key. A load yields both parts or throws; half a board is
 * never returned.
 */
#include "features/tasks/models/task_board_data.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/task/task_api.h"

#include <exception>

namespace oravela {

TaskBoardData taskBoardDataFrom(const QJsonObject& board, JsonList members)
{
    TaskBoardData data;
    data.columns = readList(board, u"columns");
    data.pipes = readList(board, u"pipes");
    data.pipeTemplates = readList(board, u"pipe_templates");
    data.archivedPipes = readList(board, u"archived_pipes");
    data.pipeId = jsonIdAsString(board.value(u"pipe_id"));
    data.members = std::move(members);
    return data;
}

QCoro::Task<TaskBoardData> fetchTaskBoardData(
    const TaskApi* tasks, const AccessMemberApi* members, std::optional<QString> pipeId)
{
    // A QCoro task starts running when it is called, so creating both before the first co_await
    // lets the requests overlap.
    QCoro::Task<QJsonObject> boardTask = tasks->getTaskBoard(pipeId);
    QCoro::Task<JsonList> membersTask = members->getMembers();
    // Both are awaited to their end before a failure goes on, so neither is left running unowned.
    std::exception_ptr failure;
    QJsonObject board;
    JsonList team;
    try {
        auto awaitedBoard = co_await std::move(boardTask);
        board = std::move(awaitedBoard);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedTeam = co_await std::move(membersTask);
        team = std::move(awaitedTeam);
    } catch (...) {
        // When both requests fail, the board's error is the one rethrown.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return taskBoardDataFrom(board, std::move(team));
}

} // namespace oravela
