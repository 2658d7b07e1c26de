// The task boards: the board of a pipe with its columns and cards, task writes (create, edit, move, forward,
// archive and the purge), the archived list and each member's totals. Columns, pipes, comments and
// attachments are in task_board_routes.cpp. Demo switches live on the records (see data/README.md).

#include "routes/routes.h"
#include "routes/task_records.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

QString taskRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// The pipe a board answer is of: the one asked for, else the user's own, else the first.
std::optional<QJsonObject> chosenTaskPipe(const DemoStore& store, const QJsonObject& user, const QString& asked)
{
    // A pipe deleted or archived meanwhile is no error: the board names the pipe it shows in `pipe_id`.
    const QList<QJsonObject> pipes = shownTaskPipes(store);
    // The search runs over the shown pipes only, so an asked id that is archived or gone matches
    // nothing and falls through to the user's own pipe.
    for (const QJsonObject& pipe : pipes) {
        if (!asked.isEmpty() && DemoStore::idText(pipe.value(u"id")) == asked)
            return pipe;
    }
    const QString me = DemoStore::idText(user.value(u"id"));
    for (const QJsonObject& pipe : pipes) {
        if (pipe.value(u"is_default").toBool() && DemoStore::idText(pipe.value(u"owner_user_id")) == me)
            return pipe;
    }
    // first() needs a non-empty list. With no pipe shown, the empty optional becomes a null
    // pipe_id in the board answer.
    if (pipes.isEmpty())
        return std::nullopt;
    return pipes.first();
}

// Only the columns depend on the chosen pipe. The pipe list, the archived pipes and the templates
// are the same whichever pipe is shown, so one answer is enough to draw the board and its pipe
// picker.
QJsonObject taskBoardAnswer(const DemoStore& store, const std::optional<QJsonObject>& pipe)
{
    QJsonArray columns;
    const QString pipeId = pipe ? DemoStore::idText(pipe->value(u"id")) : QString();
    // Cards are nested in their column in position order. boardTask scans the members and all
    // comments for each card, so the cost grows with cards times comments, which suits small demo
    // data.
    for (const QJsonObject& column : taskColumnsOf(store, pipeId)) {
        QJsonObject shown = withoutDemoKeys(column);
        QJsonArray cards;
        for (const QJsonObject& task : tasksOfColumn(store, DemoStore::idText(column.value(u"id"))))
            cards.append(boardTask(store, task));
        shown.insert("tasks", cards);
        columns.append(shown);
    }
    QJsonArray pipes;
    QJsonArray archived;
    // Archived pipes are listed in store order with just id and name, while the shown ones below
    // keep their own-first order and all keys but the demo ones.
    for (const QJsonValue& value : store.all(taskPipesKey)) {
        const QJsonObject stored = value.toObject();
        if (stored.value(u"archived").toBool())
            archived.append(QJsonObject { { "id", stored.value(u"id") }, { "name", stored.value(u"name") } });
    }
    for (const QJsonObject& shown : shownTaskPipes(store))
        pipes.append(withoutDemoKeys(shown));
    QJsonArray templates;
    for (const QJsonValue& value : store.all(taskTemplatesKey)) {
        const QJsonObject stored = value.toObject();
        templates.append(QJsonObject { { "key", stored.value(u"key") }, { "label", stored.value(u"label") } });
    }
    return { { "columns", columns }, { "pipes", pipes },
        { "pipe_id", pipe ? QJsonValue(pipeId) : QJsonValue(QJsonValue::Null) }, { "pipe_templates", templates },
        { "archived_pipes", archived } };
}

// The card goes to `position` of the column's cards (counted without it) and the column is numbered again.
void placeTask(DemoStore& store, const QString& taskId, const QString& columnId, qint64 position)
{
    // The moved card is left out first, so a move inside one column and a move from another column
    // work alike. With cards A, B, C, moving A to position 1 leaves B, C, and inserting at 1 gives
    // B, A, C, numbered 0, 1, 2.
    QList<QJsonObject> cards;
    for (const QJsonObject& task : tasksOfColumn(store, columnId)) {
        if (DemoStore::idText(task.value(u"id")) != taskId)
            cards.append(task);
    }
    // A position below 0 becomes the top and one past the end becomes the bottom, which keeps the
    // insert within the list's bounds.
    const qsizetype at = std::clamp(qsizetype(position), qsizetype(0), cards.size());
    // A bare record with the id is enough, because the loop below reads nothing else from the
    // cards.
    cards.insert(at, QJsonObject { { "id", taskId } });
    for (qsizetype index = 0; index < cards.size(); ++index) {
        QJsonObject changes { { "position", int(index) } };
        // Only the moved card gets a new column_id; the others are in this column already. The
        // column it came from isn't numbered again: its positions may have a gap, for example 0,
        // 2, which leaves the sorted order unchanged.
        if (index == at)
            changes.insert("column_id", columnId);
        store.update(tasksKey, DemoStore::idText(cards.at(index).value(u"id")), changes);
    }
}

// Changes of a task edit: every key the form sends; nulls clear.
void applyTaskEdit(DemoStore& store, const QString& taskId, const QJsonObject& body)
{
    // Keys outside this list are ignored, so an edit can't change the column, the position, the
    // archive mark or a demo switch. Moving, forwarding and archiving have their own routes.
    static const QStringList editable { "title", "description", "description_delta", "priority", "assigned_user_id",
        "due_date", "patient_id", "checklist", "status" };
    QJsonObject changes;
    QStringList cleared;
    for (const QString& key : editable) {
        if (!body.contains(key))
            continue;
        // A null takes the key off the record instead of being stored as null, so a cleared field
        // looks the same as one that was never set. A key that wasn't sent is left alone.
        if (body.value(key).isNull())
            cleared.append(key);
        else
            changes.insert(key, body.value(key));
    }
    store.update(tasksKey, taskId, changes);
    if (!cleared.isEmpty())
        store.removeKeys(tasksKey, taskId, cleared);
}

FakeAnswer createTask(DemoStore& store, const QJsonObject& user, const QJsonObject& body)
{
    // The checks run in order, column first, and the first that fails decides the message. Nothing
    // is stored until all three have passed.
    const QString columnId = DemoStore::idText(body.value(u"column_id"));
    const std::optional<QJsonObject> column = store.find(taskColumnsKey, columnId);
    if (!column)
        return DevContext::unprocessable(QStringLiteral("Escolha a coluna da tarefa."));
    if (body.value(u"title").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("O título da tarefa é obrigatório."));
    if (column->value(u"demo_refuse_create").toBool())
        return DevContext::unprocessable(QStringLiteral("Esta coluna não aceita tarefas novas agora."));
    // The whole body is the starting point, so unlike an edit a create keeps whatever keys the
    // form sent. The inserts that follow overwrite column, position, time and author, so the
    // sender can't choose those.
    QJsonObject task = body;
    task.insert("column_id", columnId);
    // The new card goes to the end: the count of unarchived cards is the next index, so a column
    // numbered 0, 1, 2 gives it 3.
    task.insert("position", int(tasksOfColumn(store, columnId).size()));
    task.insert("created_at", store.clock().nowText());
    task.insert("created_by_user_id", user.value(u"id"));
    const QJsonObject created = store.create(tasksKey, task);
    QJsonObject answer { { "task", boardTask(store, created) } };
    // A task put on somebody else's own board says whose.
    const std::optional<QJsonObject> pipe = store.find(taskPipesKey, DemoStore::idText(column->value(u"pipe_id")));
    // Only a default pipe has an owner to compare here. A task on the user's own board or on a
    // shared one is answered without a message.
    if (pipe && pipe->value(u"is_default").toBool()
        && DemoStore::idText(pipe->value(u"owner_user_id")) != DemoStore::idText(user.value(u"id")))
        answer.insert(
            "message", QString(QStringLiteral("Tarefa criada no quadro de ") + pipe->value(u"name").toString() + u'.'));
    return FakeAnswer::json(answer, 201);
}

FakeAnswer moveTask(DemoStore& store, const QString& taskId, const QJsonObject& body)
{
    // All the refusals come before placeTask, so a refused move leaves both columns as they were.
    const std::optional<QJsonObject> task = store.find(tasksKey, taskId);
    if (!task)
        return DevContext::notFound();
    if (task->value(u"demo_refuse_move").toBool())
        return DevContext::unprocessable(QStringLiteral("Esta tarefa não pode mudar de lugar agora."));
    const QString columnId = DemoStore::idText(body.value(u"column_id"));
    if (!store.find(taskColumnsKey, columnId))
        return DevContext::unprocessable(QStringLiteral("A coluna não existe mais."));
    // A body without a position reads as 0 and puts the card at the top of the column.
    placeTask(store, taskId, columnId, body.value(u"position").toInteger());
    // The task is read again because the copy found above still has the old column and position.
    return FakeAnswer::json(QJsonObject { { "task", boardTask(store, *store.find(tasksKey, taskId)) } });
}

FakeAnswer forwardTask(DemoStore& store, const QJsonObject& user, const QString& taskId, const QJsonObject& body)
{
    if (!store.find(tasksKey, taskId))
        return DevContext::notFound();
    // The id must be a JSON number that belongs to a member: 5 can pass, while the text "5" is
    // refused even when member 5 exists.
    const QJsonValue to = body.value(u"assigned_user_id");
    if (!to.isDouble() || taskMember(store, to).isEmpty())
        return DevContext::unprocessable(QStringLiteral("Escolha alguém da equipe para receber a tarefa."));
    // Each forward overwrites forwarded_by_user_id, so the task names only the last person who
    // passed it on. Earlier forwards remain visible only through the comments their notes left.
    store.update(tasksKey, taskId,
        QJsonObject { { "assigned_user_id", to.toInteger() }, { "forwarded_by_user_id", user.value(u"id") } });
    // A note that is blank after trimming leaves no comment. The comment is stored before the
    // answer is built, so the comments_count sent back already includes it.
    const QString note = body.value(u"note").toString().trimmed();
    if (!note.isEmpty()) {
        store.create(taskCommentsKey,
            QJsonObject { { "task_id", taskId }, { "user_name", user.value(u"name") },
                { "body", QString(QStringLiteral("Encaminhada: ") + note) },
                { "created_at", store.clock().nowText() } });
    }
    return FakeAnswer::json(QJsonObject { { "task", boardTask(store, *store.find(tasksKey, taskId)) } });
}

// Without `force` the task is archived; with it, it goes for good with its comments and attachments.
FakeAnswer deleteTask(DemoStore& store, const QString& taskId, bool force)
{
    const std::optional<QJsonObject> task = store.find(tasksKey, taskId);
    if (!task)
        return DevContext::notFound();
    if (!force) {
        // The column and position stay on the record, so removing archived_at later returns the
        // card to its old column near its old place. Archiving a second time just replaces the
        // time.
        store.update(tasksKey, taskId, QJsonObject { { "archived_at", store.clock().nowText() } });
        return FakeAnswer::empty();
    }
    // This switch affects the purge alone, and it is tested before the first removal, so the
    // simulated failure leaves the task with all its comments and attachments.
    if (task->value(u"demo_fail_purge").toBool())
        return FakeAnswer::json(QJsonObject { { "message", "Falha ao apagar os anexos da tarefa." } }, 500);
    // Comments and attachments point to the task by task_id, so they are removed with it;
    // otherwise they would stay in the store belonging to no task.
    for (const QString& collection : { taskCommentsKey, taskAttachmentsKey }) {
        for (const QJsonValue& value : store.all(collection)) {
            if (DemoStore::idText(value.toObject().value(u"task_id")) == taskId)
                store.remove(collection, DemoStore::idText(value.toObject().value(u"id")));
        }
    }
    store.remove(tasksKey, taskId);
    return FakeAnswer::empty();
}

QJsonArray archivedTasks(const DemoStore& store)
{
    QList<QJsonObject> archived;
    for (const QJsonValue& value : store.all(tasksKey)) {
        if (value.toObject().contains(u"archived_at"))
            archived.append(value.toObject());
    }
    // Newest first. The times are compared as text, which matches time order as long as they are
    // all written in one sortable format.
    std::sort(archived.begin(), archived.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"archived_at").toString() > b.value(u"archived_at").toString();
    });
    QJsonArray list;
    for (const QJsonObject& task : archived) {
        list.append(QJsonObject { { "id", task.value(u"id") }, { "title", task.value(u"title") },
            { "archived_at", task.value(u"archived_at") } });
    }
    return list;
}

// Each active member's open, overdue and finished tasks of every board.
QJsonArray teamSummary(const DemoStore& store)
{
    // One pass over all tasks is made per member. A task counts for the person it is assigned to,
    // not its creator, and archived tasks count for no one. A member without tasks still gets a
    // row of zeros.
    const QString today = store.clock().todayText();
    QJsonArray rows;
    for (const QJsonValue& value : store.all(QStringLiteral("members"))) {
        const QJsonObject member = value.toObject();
        // A member without a member_status counts as active.
        const QString status = member.value(u"member_status").toString(QStringLiteral("ativo"));
        if (status != u"ativo" && status != u"active")
            continue;
        const QString userId = DemoStore::idText(member.value(u"user_id"));
        int open = 0;
        int overdue = 0;
        int done = 0;
        for (const QJsonValue& entry : store.all(tasksKey)) {
            const QJsonObject task = entry.toObject();
            if (task.contains(u"archived_at") || DemoStore::idText(task.value(u"assigned_user_id")) != userId)
                continue;
            // Finished is tested before the due date, so a late task that is done counts as done
            // and never as overdue.
            if (isTaskFinished(store, task)) {
                ++done;
                continue;
            }
            ++open;
            // The first ten characters are the date part, so "2030-05-03T10:00" is compared as
            // "2030-05-03". An overdue task is also counted as open, a task due today isn't
            // overdue yet, and one without a date can't be.
            const QString due = task.value(u"due_date").toString().left(10);
            if (!due.isEmpty() && due < today)
                ++overdue;
        }
        rows.append(QJsonObject { { "user_id", member.value(u"user_id") }, { "name", member.value(u"name") },
            { "avatar_url", member.value(u"avatar_url") }, { "open_count", open }, { "overdue_count", overdue },
            { "done_count", done } });
    }
    return rows;
}

} // namespace

// Loads the area's records before adding the routes. The handlers keep a reference to the store,
// not a copy, so they all see each other's writes, and the store must live as long as they can be
// called.
void registerTaskRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("tasks"));
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/tasks/board"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            const QString asked = r.queryValue(QStringLiteral("pipe_id"));
            return FakeAnswer::json(taskBoardAnswer(store, chosenTaskPipe(store, user, asked)));
        });
    context.onAuthed("POST", QStringLiteral("/v1/tasks"), [&store](const RecordedRequest& r, const QJsonObject& user) {
        return createTask(store, user, r.json().toObject());
    });
    context.onAuthed("PUT", QStringLiteral("/v1/tasks/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
        // This check is also what allows the find at the end of the handler to be dereferenced.
        if (!store.find(tasksKey, taskRouteId(r)))
            return DevContext::notFound();
        const QJsonObject body = r.json().toObject();
        // The title may be left out of an edit, but once sent it can't be blank. A null reads as
        // empty text and is refused too, so it never reaches the clearing step.
        if (body.contains(u"title") && body.value(u"title").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("O título da tarefa é obrigatório."));
        applyTaskEdit(store, taskRouteId(r), body);
        return FakeAnswer::json(QJsonObject { { "task", boardTask(store, *store.find(tasksKey, taskRouteId(r))) } });
    });
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/tasks/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Only the exact value 1 deletes for good; "true", an empty value or no parameter
            // archives.
            return deleteTask(store, taskRouteId(r), r.queryValue(QStringLiteral("force")) == u"1");
        });
    context.onAuthed(
        "PATCH", QStringLiteral("/v1/tasks/{id}/move"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return moveTask(store, taskRouteId(r), r.json().toObject());
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/tasks/{id}/forward"), [&store](const RecordedRequest& r, const QJsonObject& user) {
            return forwardTask(store, user, taskRouteId(r), r.json().toObject());
        });
    context.onAuthed("GET", QStringLiteral("/v1/tasks/archived"), [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "tasks", archivedTasks(store) } });
    });
    context.onAuthed(
        "POST", QStringLiteral("/v1/tasks/{id}/unarchive"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Removing the key is the whole of unarchiving, since the record kept its column and
            // position. A false result from removeKeys is answered as not found.
            return store.removeKeys(tasksKey, taskRouteId(r), { QStringLiteral("archived_at") })
                ? FakeAnswer::empty()
                : DevContext::notFound();
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/tasks/team-summary"), [&store](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "summary", teamSummary(store) } });
        });
    registerTaskBoardRoutes(context);
}

} // namespace oravela::dev
