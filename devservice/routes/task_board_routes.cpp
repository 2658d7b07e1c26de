// The parts of the task boards around the cards: columns (a column flagged "demo_fail_position" refuses a
// new position, so swapping it with a neighbour fails on the second write), pipes (from a template's
// columns; a pipe still holding tasks is not deleted), and a task's comments and attachments (a task
// flagged "demo_fail_comments" or "demo_fail_attachments" fails to list them).

#include "dev_context.h"
#include "routes/task_records.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Serves columns, pipes and task threads as three groups of routes over flat collections: a column
// names its pipe, a task its column, and a comment or attachment its task. The handlers guard
// these links themselves, refusing to delete a column or pipe that holds tasks and removing a
// pipe's columns along with it. A pipe marked is_default is one person's own board and cannot be
// renamed, archived or deleted here. The {id} of a path may be a column, a pipe or a task,
// depending on the route. Flags on stored records stage failures.
QString taskBoardRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Answers 500, unlike the refusals through unprocessable: the request is fine and the service is
// what fails, which lets the client's error handling be tried.
FakeAnswer taskServerFailure(const QString& message)
{
    return FakeAnswer::json(QJsonObject { { "message", message } }, 500);
}

// The pipe a new column goes to when none is named: the user's own.
QString ownTaskPipeId(const DemoStore& store, const QJsonObject& user)
{
    // The pipe has to be both a default board and owned by this user. Ids are compared through
    // idText, so both sides have the same form.
    for (const QJsonObject& pipe : shownTaskPipes(store)) {
        if (pipe.value(u"is_default").toBool()
            && DemoStore::idText(pipe.value(u"owner_user_id")) == DemoStore::idText(user.value(u"id")))
            return DemoStore::idText(pipe.value(u"id"));
    }
    // Empty when the user has no board of their own; the caller looks the id up before using it.
    return {};
}

// Goes one past the highest position instead of counting columns, so gaps left by deleted columns
// do no harm: positions 0, 1 and 4 give 5, where a count would give 3 and place the new column
// before the last. A pipe without columns gives 0.
int nextColumnPosition(const DemoStore& store, const QString& pipeId)
{
    int next = 0;
    for (const QJsonObject& column : taskColumnsOf(store, pipeId))
        next = std::max(next, int(column.value(u"position").toInteger()) + 1);
    return next;
}

// Tasks of a pipe's columns, archived ones included: they would lose their board.
int tasksOnTaskPipe(const DemoStore& store, const QString& pipeId)
{
    // A task knows its column but not its pipe, so the count goes through the pipe's columns and
    // scans the tasks for each of them.
    int count = 0;
    for (const QJsonObject& column : taskColumnsOf(store, pipeId)) {
        const QString columnId = DemoStore::idText(column.value(u"id"));
        for (const QJsonValue& task : store.all(tasksKey)) {
            if (DemoStore::idText(task.toObject().value(u"column_id")) == columnId)
                ++count;
        }
    }
    return count;
}

void registerTaskColumnRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/tasks/columns"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            const QJsonObject body = r.json().toObject();
            if (body.value(u"name").toString().trimmed().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Dê um nome à coluna."));
            // The user's own board is used only when pipe_id is absent. A pipe_id that is sent but
            // wrong is refused below instead of being replaced quietly.
            const QString pipeId
                = body.contains(u"pipe_id") ? DemoStore::idText(body.value(u"pipe_id")) : ownTaskPipeId(store, user);
            // Without this check the column would hang on a pipe that does not exist and show on
            // no board.
            if (!store.find(taskPipesKey, pipeId))
                return DevContext::unprocessable(QStringLiteral("A pipeline não existe."));
            // The position is worked out from the store, so one sent by the client is ignored and
            // the column lands at the end.
            QJsonObject column { { "pipe_id", pipeId }, { "name", body.value(u"name").toString().trimmed() },
                { "position", nextColumnPosition(store, pipeId) } };
            // The key is left out when no colour was sent, instead of being stored empty.
            if (body.contains(u"color"))
                column.insert("color", body.value(u"color"));
            return FakeAnswer::json(QJsonObject { { "column", store.create(taskColumnsKey, column) } }, 201);
        });
    context.onAuthed(
        "PUT", QStringLiteral("/v1/tasks/columns/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> column = store.find(taskColumnsKey, taskBoardRouteId(r));
            if (!column)
                return DevContext::notFound();
            const QJsonObject body = r.json().toObject();
            // Only a body with a position fails, so a flagged column can still be renamed or
            // recoloured. The test comes before the update, so a request with both a name and a
            // position changes neither.
            if (body.contains(u"position") && column->value(u"demo_fail_position").toBool())
                return taskServerFailure(QStringLiteral("Não foi possível mudar a ordem da coluna."));
            QJsonObject changes;
            // Only these three keys are taken from the body. Others, such as pipe_id, are ignored,
            // so this route cannot move a column to another pipe, and keys that were not sent are
            // not part of the change.
            for (const QString& key : { QStringLiteral("name"), QStringLiteral("color"), QStringLiteral("position") }) {
                if (body.contains(key))
                    changes.insert(key, body.value(key));
            }
            const std::optional<QJsonObject> saved = store.update(taskColumnsKey, taskBoardRouteId(r), changes);
            // The column was found above, so the update's result is dereferenced without another
            // check. It passes through withoutDemoKeys before it is shown.
            return FakeAnswer::json(QJsonObject { { "column", withoutDemoKeys(*saved) } });
        });
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/tasks/columns/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!store.find(taskColumnsKey, taskBoardRouteId(r)))
                return DevContext::notFound();
            // Tasks point to their column by id, so deleting a column in use would leave them on
            // no board.
            if (!tasksOfColumn(store, taskBoardRouteId(r)).isEmpty())
                return DevContext::unprocessable(QStringLiteral("A coluna ainda tem tarefas."));
            store.remove(taskColumnsKey, taskBoardRouteId(r));
            return FakeAnswer::empty();
        });
}

void registerTaskPipeRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/tasks/pipes"), [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        const QString name = body.value(u"name").toString().trimmed();
        if (name.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Dê um nome à pipeline."));
        // Same rule as for columns, one past the highest, but over the whole collection, so
        // archived pipes keep their places.
        int position = 0;
        for (const QJsonValue& pipe : store.all(taskPipesKey))
            position = std::max(position, int(pipe.toObject().value(u"position").toInteger()) + 1);
        // Created before its columns because they need its id. is_default is false, which is what
        // later allows it to be renamed, archived and deleted.
        const QJsonObject pipe = store.create(
            taskPipesKey, QJsonObject { { "name", name }, { "is_default", false }, { "position", position } });
        const QString pipeId = DemoStore::idText(pipe.value(u"id"));
        const QString templateKey = body.value(u"template").toString();
        // A template key that matches nothing is not an error: the pipe is created without columns
        // and still answered with 201.
        for (const QJsonValue& value : store.all(taskTemplatesKey)) {
            if (value.toObject().value(u"key").toString() != templateKey)
                continue;
            // Columns are numbered from 0 in the template's order, so three of them get 0, 1 and
            // 2, and nextColumnPosition goes on with 3.
            int columnPosition = 0;
            for (const QJsonValue& column : value.toObject().value(u"columns").toArray()) {
                store.create(taskColumnsKey,
                    QJsonObject { { "pipe_id", pipeId }, { "name", column.toObject().value(u"name") },
                        { "color", column.toObject().value(u"color") }, { "position", columnPosition++ } });
            }
        }
        // Carries the pipe alone; the columns just made are not in the answer.
        return FakeAnswer::json(QJsonObject { { "pipe", pipe } }, 201);
    });
    context.onAuthed(
        "PUT", QStringLiteral("/v1/tasks/pipes/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> pipe = store.find(taskPipesKey, taskBoardRouteId(r));
            if (!pipe)
                return DevContext::notFound();
            // Checked before the name, so for a person's board this is the reason given even when
            // the name is empty too.
            if (pipe->value(u"is_default").toBool())
                return DevContext::unprocessable(QStringLiteral("O quadro de uma pessoa tem o nome dela."));
            const QString name = r.json().toObject().value(u"name").toString().trimmed();
            if (name.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Dê um nome à pipeline."));
            return FakeAnswer::json(QJsonObject {
                { "pipe", *store.update(taskPipesKey, taskBoardRouteId(r), QJsonObject { { "name", name } }) } });
        });
    // Serves both archive and unarchive, copied into the two handlers. Only the flag on the pipe
    // changes; columns and tasks stay, so unarchiving brings the board back as it was. Repeating
    // the call writes the same value and gives the same answer.
    const auto setArchived = [&store](const QString& pipeId, bool archived) {
        const std::optional<QJsonObject> pipe = store.find(taskPipesKey, pipeId);
        if (!pipe)
            return DevContext::notFound();
        if (pipe->value(u"is_default").toBool())
            return DevContext::unprocessable(QStringLiteral("O quadro de uma pessoa não se arquiva."));
        store.update(taskPipesKey, pipeId, QJsonObject { { "archived", archived } });
        return FakeAnswer::empty();
    };
    context.onAuthed("POST", QStringLiteral("/v1/tasks/pipes/{id}/archive"),
        [setArchived](const RecordedRequest& r, const QJsonObject&) { return setArchived(taskBoardRouteId(r), true); });
    context.onAuthed("POST", QStringLiteral("/v1/tasks/pipes/{id}/unarchive"),
        [setArchived](
            const RecordedRequest& r, const QJsonObject&) { return setArchived(taskBoardRouteId(r), false); });
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/tasks/pipes/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString pipeId = taskBoardRouteId(r);
            const std::optional<QJsonObject> pipe = store.find(taskPipesKey, pipeId);
            if (!pipe)
                return DevContext::notFound();
            if (pipe->value(u"is_default").toBool())
                return DevContext::unprocessable(QStringLiteral("O quadro de uma pessoa não se exclui."));
            // The count feeds both the test and the message, where the noun follows it: "1 tarefa"
            // but "3 tarefas". The first arg fills %1 and the second %2.
            if (const int tasks = tasksOnTaskPipe(store, pipeId); tasks > 0) {
                return DevContext::unprocessable(
                    QStringLiteral("A pipeline ainda tem %1 %2.")
                        .arg(tasks)
                        .arg(tasks == 1 ? QStringLiteral("tarefa") : QStringLiteral("tarefas")));
            }
            // Columns go along with their pipe, or they would stay in the store pointing to
            // nothing. By now they are known to hold no tasks.
            for (const QJsonObject& column : taskColumnsOf(store, pipeId))
                store.remove(taskColumnsKey, DemoStore::idText(column.value(u"id")));
            store.remove(taskPipesKey, pipeId);
            return FakeAnswer::empty();
        });
}

// Used for both comments and attachments, in the store's order. A task without records gives an
// empty array, and whether the task exists is for the caller to check.
QJsonArray ofTask(const DemoStore& store, const QString& collection, const QString& taskId)
{
    QJsonArray kept;
    for (const QJsonValue& value : store.all(collection)) {
        if (DemoStore::idText(value.toObject().value(u"task_id")) == taskId)
            kept.append(value);
    }
    return kept;
}

QJsonObject shownTaskAttachment(const DemoStore& store, QJsonObject attachment)
{
    // A type already on the attachment wins; otherwise the stored file's mime_type is shown under
    // file_type. If the file is not found either, the key stays absent. The attachment is a copy,
    // so the type is not written back.
    if (!attachment.contains(u"file_type")) {
        const std::optional<QJsonObject> file
            = store.find(QStringLiteral("stored_files"), DemoStore::idText(attachment.value(u"stored_file_id")));
        if (file)
            attachment.insert("file_type", file->value(u"mime_type"));
    }
    return attachment;
}

void registerTaskThreadRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/tasks/{id}/comments"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> task = store.find(tasksKey, taskBoardRouteId(r));
            // Separates an unknown task, answered as not-found, from a task without comments,
            // answered with an empty list.
            if (!task)
                return DevContext::notFound();
            // Affects listing only; a comment can still be posted on such a task.
            if (task->value(u"demo_fail_comments").toBool())
                return taskServerFailure(QStringLiteral("Os comentários estão indisponíveis."));
            return FakeAnswer::json(
                QJsonObject { { "comments", ofTask(store, taskCommentsKey, taskBoardRouteId(r)) } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/tasks/{id}/comments"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            const std::optional<QJsonObject> task = store.find(tasksKey, taskBoardRouteId(r));
            if (!task)
                return DevContext::notFound();
            const QJsonObject body = r.json().toObject();
            // The refusal flag sits on the column, not on the task, so moving the task to another
            // column ends the refusal.
            const auto column = store.find(taskColumnsKey, DemoStore::idText(task->value(u"column_id")));
            // Three things must meet: the column exists, it carries the flag, and the file name is
            // exactly "captura.png". A plain comment, sent without file_name, passes.
            if (column && column->value(u"demo_refuse_capture").toBool()
                && body.value(u"file_name").toString() == u"captura.png")
                return DevContext::unprocessable(QStringLiteral("O armazenamento recusou a captura."));
            // Trimmed for the test only; the comment is stored with its blanks as written.
            if (body.value(u"body").toString().trimmed().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Escreva o comentário."));
            // The author comes from the signed-in user and the time from the store's clock, so the
            // client sets neither. Text and body_delta are kept side by side as they were sent.
            const QJsonObject comment = store.create(taskCommentsKey,
                QJsonObject { { "task_id", taskBoardRouteId(r) }, { "user_name", user.value(u"name") },
                    { "body", body.value(u"body") }, { "body_delta", body.value(u"body_delta") },
                    { "created_at", store.clock().nowText() } });
            return FakeAnswer::json(QJsonObject { { "comment", comment } }, 201);
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/tasks/{id}/attachments"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> task = store.find(tasksKey, taskBoardRouteId(r));
            if (!task)
                return DevContext::notFound();
            if (task->value(u"demo_fail_attachments").toBool())
                return taskServerFailure(QStringLiteral("Os anexos estão indisponíveis."));
            QJsonArray attachments;
            // The type is looked up while answering, attachment by attachment, because those added
            // through the POST route are stored without one.
            for (const QJsonValue& value : ofTask(store, taskAttachmentsKey, taskBoardRouteId(r)))
                attachments.append(shownTaskAttachment(store, value.toObject()));
            return FakeAnswer::json(QJsonObject { { "attachments", attachments } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/tasks/{id}/attachments"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> task = store.find(tasksKey, taskBoardRouteId(r));
            if (!task)
                return DevContext::notFound();
            const QJsonObject body = r.json().toObject();
            const auto column = store.find(taskColumnsKey, DemoStore::idText(task->value(u"column_id")));
            // Same condition as for comments, tested before the file is looked up, so a refused
            // capture gives this message even if its upload is missing.
            if (column && column->value(u"demo_refuse_capture").toBool()
                && body.value(u"file_name").toString() == u"captura.png")
                return DevContext::unprocessable(QStringLiteral("O armazenamento recusou a captura."));
            const QString fileId = DemoStore::idText(body.value(u"stored_file_id"));
            // The upload has to come first: an attachment only refers to a stored file, and one
            // without it would have nothing to open.
            if (!store.find(QStringLiteral("stored_files"), fileId))
                return DevContext::unprocessable(QStringLiteral("O arquivo não foi enviado."));
            const QJsonObject attachment = store.create(taskAttachmentsKey,
                QJsonObject { { "task_id", taskBoardRouteId(r) }, { "stored_file_id", fileId },
                    { "file_name", body.value(u"file_name") } });
            // Answered through the same function as the list, so a new attachment shows its
            // file_type at once.
            return FakeAnswer::json(QJsonObject { { "attachment", shownTaskAttachment(store, attachment) } }, 201);
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/tasks/{id}/attachments/{attachment}"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // Takes away the attachment record only; the handler leaves the entry in stored_files
            // alone.
            return store.remove(taskAttachmentsKey, r.params.value(QStringLiteral("attachment")))
                ? FakeAnswer::empty()
                : DevContext::notFound();
        });
}

} // namespace

void registerTaskBoardRoutes(DevContext& context)
{
    registerTaskColumnRoutes(context);
    registerTaskPipeRoutes(context);
    registerTaskThreadRoutes(context);
}

} // namespace oravela::dev
