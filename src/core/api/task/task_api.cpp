/*
 * Builds the requests for tasks, their comments and attachments, pipes and columns under `tasks`,
 * and reads the replies. Two local helpers make the paths of a task and of a pipe, with an
 * optional action at the end. Most replies are passed on as an object, a nested object or a list;
 * the board alone has its own reader, taskBoardFrom, which checks its shape and gives callers a
 * fixed set of keys.
 */
#include "core/api/task/task_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

namespace oravela {

namespace {

// The default action is an empty view, so one helper serves both forms: task "7" gives tasks, 7,
// and with u"move" it gives tasks, 7, move.
QString taskPath(const QString& taskId, QStringView action = {})
{
    // The empty action needs its own branch so that no empty element is handed to apiPath.
    if (action.isEmpty())
        return apiPath({ u"tasks", taskId });
    return apiPath({ u"tasks", taskId, action });
}

// Same scheme as taskPath, one level deeper: pipes live under tasks, pipes, and the id follows.
QString taskPipePath(const QString& pipeId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"tasks", u"pipes", pipeId });
    return apiPath({ u"tasks", u"pipes", pipeId, action });
}

// Builds a new object from the four lists and the pipe id instead of passing the body through. A
// new board field from the service therefore has to be added here before callers can see it.
QJsonObject taskBoardFrom(const QJsonValue& body)
{
    QJsonObject board = listsUnder(body,
        { QStringLiteral("columns"), QStringLiteral("pipes"), QStringLiteral("pipe_templates"),
            QStringLiteral("archived_pipes") },
        Absent::IsEmpty);
    // A missing key gives an undefined value here, not a failure, and is handled below together
    // with null.
    const QJsonValue pipeId = body.toObject().value(u"pipe_id");
    // Text, null and a missing value are accepted; anything else, such as the number 12, throws
    // with the name of the field instead of reaching the screen as a wrong type.
    if (!pipeId.isString() && !pipeId.isNull() && !pipeId.isUndefined())
        throw ResponseTypeError(QStringLiteral("pipe_id"));
    // Written in every case, so the key is present in each board returned: "p1" stays "p1", while
    // null and a missing value both become null. Callers need to test for null only.
    board.insert(QStringLiteral("pipe_id"), pipeId.isString() ? pipeId : QJsonValue(QJsonValue::Null));
    return board;
}

} // namespace

const Provider<TaskApi> taskApiProvider { "taskApiProvider", areaOnHttpClient<TaskApi> };

TaskApi::TaskApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> TaskApi::getTaskBoard(const std::optional<QString>& pipeId) const
{
    // taskBoardFrom is handed over as the reader of the reply, so the ResponseTypeError it throws
    // belongs to the outcome of this request.
    return m_api.fetchMapped<QJsonObject>(
        ApiRequest::get(apiPath({ u"tasks", u"board" })).withQuery(ApiQuery().opt("pipe_id", pipeId)), taskBoardFrom);
}

QCoro::Task<QJsonObject> TaskApi::createTask(const QJsonObject& task) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"tasks" })).withBody(task));
}

QCoro::Task<QJsonObject> TaskApi::updateTask(const QString& taskId, const QJsonObject& task) const
{
    return m_api.fetchObject(ApiRequest::put(taskPath(taskId)).withBody(task));
}

QCoro::Task<QJsonObject> TaskApi::moveTask(const QString& taskId, const QString& columnId, qint64 position) const
{
    // Column and position travel in one PATCH, so a move within a column also has to name that
    // column.
    return m_api.fetchObject(ApiRequest::patch(taskPath(taskId, u"move"))
                                 .withBody(JsonBody().put("column_id", columnId).put("position", position)));
}

QCoro::Task<QJsonObject> TaskApi::forwardTask(
    const QString& taskId, qint64 assignedUserId, const std::optional<QString>& note) const
{
    return m_api.fetchObject(ApiRequest::post(taskPath(taskId, u"forward"))
                                 .withBody(JsonBody().put("assigned_user_id", assignedUserId).text("note", note)));
}

QCoro::Task<void> TaskApi::deleteTask(const QString& taskId) const
{
    return m_api.fetchNothing(ApiRequest::del(taskPath(taskId)));
}

QCoro::Task<void> TaskApi::purgeTask(const QString& taskId) const
{
    // The request differs from deleteTask only by `force=1`. Losing that query would turn a
    // permanent deletion into archiving.
    return m_api.fetchNothing(ApiRequest::del(taskPath(taskId)).withQuery(ApiQuery().add("force", 1)));
}

QCoro::Task<JsonList> TaskApi::getArchivedTasks() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"tasks", u"archived" })), "tasks", Absent::IsEmpty);
}

QCoro::Task<void> TaskApi::unarchiveTask(const QString& taskId) const
{
    // Undoes deleteTask with a POST on the task's own path; no body is needed because the path
    // names both task and action.
    return m_api.fetchNothing(ApiRequest::post(taskPath(taskId, u"unarchive")));
}

QCoro::Task<JsonList> TaskApi::getTaskTeamSummary() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"tasks", u"team-summary" })), "summary", Absent::IsEmpty);
}

QCoro::Task<JsonList> TaskApi::getTaskComments(const QString& taskId) const
{
    return m_api.fetchList(ApiRequest::get(taskPath(taskId, u"comments")), "comments", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> TaskApi::addTaskComment(
    const QString& taskId, const QString& bodyHtml, const QJsonArray& bodyDelta) const
{
    // The same comment is sent in two forms, HTML text under "body" and a JSON array under
    // "body_delta". This function does not compare them, so the caller must keep them in step.
    return m_api.fetchNested(ApiRequest::post(taskPath(taskId, u"comments"))
                                 .withBody(JsonBody().put("body", bodyHtml).put("body_delta", bodyDelta)),
        "comment");
}

QCoro::Task<JsonList> TaskApi::getTaskAttachments(const QString& taskId) const
{
    return m_api.fetchList(ApiRequest::get(taskPath(taskId, u"attachments")), "attachments", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> TaskApi::createTaskAttachment(const QString& taskId, const QJsonObject& attachment) const
{
    return m_api.fetchNested(ApiRequest::post(taskPath(taskId, u"attachments")).withBody(attachment), "attachment");
}

QCoro::Task<void> TaskApi::deleteTaskAttachment(const QString& taskId, const QString& attachmentId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"tasks", taskId, u"attachments", attachmentId })));
}

QCoro::Task<QJsonObject> TaskApi::createTaskPipe(const QString& name, const std::optional<QString>& templateKey) const
{
    // The template is optional and goes under "template", not under the parameter's name; the name
    // is sent in every case.
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"tasks", u"pipes" }))
                                 .withBody(JsonBody().put("name", name).opt("template", templateKey)),
        "pipe");
}

QCoro::Task<QJsonObject> TaskApi::updateTaskPipe(const QString& pipeId, const QString& name) const
{
    return m_api.fetchNested(ApiRequest::put(taskPipePath(pipeId)).withBody(JsonBody().put("name", name)), "pipe");
}

QCoro::Task<void> TaskApi::archiveTaskPipe(const QString& pipeId) const
{
    // Archiving a pipe is an action of its own, unlike a task, where the plain DELETE archives. A
    // DELETE on the pipe's path is deleteTaskPipe.
    return m_api.fetchNothing(ApiRequest::post(taskPipePath(pipeId, u"archive")));
}

QCoro::Task<void> TaskApi::unarchiveTaskPipe(const QString& pipeId) const
{
    return m_api.fetchNothing(ApiRequest::post(taskPipePath(pipeId, u"unarchive")));
}

QCoro::Task<void> TaskApi::deleteTaskPipe(const QString& pipeId) const
{
    return m_api.fetchNothing(ApiRequest::del(taskPipePath(pipeId)));
}

QCoro::Task<QJsonObject> TaskApi::createTaskColumn(const QJsonObject& column) const
{
    // Columns answer with the object itself, whereas pipes are unwrapped from "pipe". The path
    // holds no pipe id, so anything that ties the column to a pipe has to be in `column`.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"tasks", u"columns" })).withBody(column));
}

QCoro::Task<QJsonObject> TaskApi::updateTaskColumn(const QString& columnId, const QJsonObject& column) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"tasks", u"columns", columnId })).withBody(column));
}

QCoro::Task<void> TaskApi::deleteTaskColumn(const QString& columnId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"tasks", u"columns", columnId })));
}

} // namespace oravela
