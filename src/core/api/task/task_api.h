#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// Task boards: the board of a pipe, task changes (move, hand over, archive or purge), comments and files on
// a task, pipe and column editing, and each staff member's totals.
class TaskApi final
{
public:
    explicit TaskApi(HttpClient& http);

    // "columns", "pipes", "pipe_id" (text or null), "pipe_templates", "archived_pipes"; without a pipe the
    // service picks one and names it in "pipe_id".
    QCoro::Task<QJsonObject> getTaskBoard(const std::optional<QString>& pipeId = std::nullopt) const;
    QCoro::Task<QJsonObject> createTask(const QJsonObject& task) const;
    QCoro::Task<QJsonObject> updateTask(const QString& taskId, const QJsonObject& task) const;
    QCoro::Task<QJsonObject> moveTask(const QString& taskId, const QString& columnId, qint64 position) const;
    QCoro::Task<QJsonObject> forwardTask(
        const QString& taskId, qint64 assignedUserId, const std::optional<QString>& note) const;
    // Archives: unarchiveTask brings it back.
    QCoro::Task<void> deleteTask(const QString& taskId) const;
    // Deletes for good.
    QCoro::Task<void> purgeTask(const QString& taskId) const;
    QCoro::Task<JsonList> getArchivedTasks() const;
    QCoro::Task<void> unarchiveTask(const QString& taskId) const;
    QCoro::Task<JsonList> getTaskTeamSummary() const;

    QCoro::Task<JsonList> getTaskComments(const QString& taskId) const;
    QCoro::Task<QJsonObject> addTaskComment(
        const QString& taskId, const QString& bodyHtml, const QJsonArray& bodyDelta) const;
    QCoro::Task<JsonList> getTaskAttachments(const QString& taskId) const;
    QCoro::Task<QJsonObject> createTaskAttachment(const QString& taskId, const QJsonObject& attachment) const;
    QCoro::Task<void> deleteTaskAttachment(const QString& taskId, const QString& attachmentId) const;

    QCoro::Task<QJsonObject> createTaskPipe(const QString& name, const std::optional<QString>& templateKey) const;
    QCoro::Task<QJsonObject> updateTaskPipe(const QString& pipeId, const QString& name) const;
    QCoro::Task<void> archiveTaskPipe(const QString& pipeId) const;
    QCoro::Task<void> unarchiveTaskPipe(const QString& pipeId) const;
    QCoro::Task<void> deleteTaskPipe(const QString& pipeId) const;
    QCoro::Task<QJsonObject> createTaskColumn(const QJsonObject& column) const;
    QCoro::Task<QJsonObject> updateTaskColumn(const QString& columnId, const QJsonObject& column) const;
    QCoro::Task<void> deleteTaskColumn(const QString& columnId) const;

private:
    ApiCaller m_api;
};

extern const Provider<TaskApi> taskApiProvider;

} // namespace oravela
