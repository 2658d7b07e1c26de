#pragma once

#include "dev_context.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace oravela::dev {

// What the task boards' routes share: the collections of data/tasks and how a stored record is answered.
inline const QString tasksKey = QStringLiteral("tasks");
inline const QString taskColumnsKey = QStringLiteral("task_columns");
inline const QString taskPipesKey = QStringLiteral("task_pipes");
inline const QString taskTemplatesKey = QStringLiteral("task_pipe_templates");
inline const QString taskCommentsKey = QStringLiteral("task_comments");
inline const QString taskAttachmentsKey = QStringLiteral("task_attachments");

// The pipes a user picks from: the members' own first, then the clinic's, archived ones left out.
QList<QJsonObject> shownTaskPipes(const DemoStore& store);
// The columns of a pipe by their position.
QList<QJsonObject> taskColumnsOf(const DemoStore& store, const QString& pipeId);
// The tasks of a column by their position, archived ones left out.
QList<QJsonObject> tasksOfColumn(const DemoStore& store, const QString& columnId);
// The record without the demo's switches ("demo_…" keys).
QJsonObject withoutDemoKeys(QJsonObject record);
// A task as the board answers it: the assignee, who forwarded it and the patient as maps, the number of
// comments.
QJsonObject boardTask(const DemoStore& store, const QJsonObject& task);
// The member map of a user id (id, names, e-mail, photo); empty when no member has it.
QJsonObject taskMember(const DemoStore& store, const QJsonValue& userId);
// Done by its status, or by the name of its column (as the client reads done columns).
bool isTaskFinished(const DemoStore& store, const QJsonObject& task);

// Columns, pipes, comments and attachments (called by registerTaskRoutes).
void registerTaskBoardRoutes(DevContext& context);

} // namespace oravela::dev
