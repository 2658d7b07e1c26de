/*
 * Turns raw demo-store records into the lists and answers that the task board routes send. The
 * three list functions run through one filter that also sorts by position, and each passes its own
 * test for what belongs. boardTask builds a card from a stored task by dropping internal keys and
 * looking up the people, the patient and the comment count on every call, so nothing derived is
 * written back. Ids are compared as text through DemoStore::idText throughout, and the store is
 * only read here.
 */
#include "routes/task_records.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace oravela::dev {

namespace {

// The sort is stable, so records with equal positions keep the order the store gave them. A
// missing or non-numeric position reads as 0 and lands among the first.
QList<QJsonObject> taskRecordsWhere(
    const DemoStore& store, const QString& collection, const std::function<bool(const QJsonObject&)>& keep)
{
    QList<QJsonObject> kept;
    for (const QJsonValue& value : store.all(collection)) {
        if (keep(value.toObject()))
            kept.append(value.toObject());
    }
    std::stable_sort(kept.begin(), kept.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"position").toInteger() < b.value(u"position").toInteger();
    });
    return kept;
}

} // namespace

QList<QJsonObject> shownTaskPipes(const DemoStore& store)
{
    QList<QJsonObject> pipes = taskRecordsWhere(
        store, taskPipesKey, [](const QJsonObject& pipe) { return !pipe.value(u"archived").toBool(); });
    // A stable partition keeps the position order inside both groups: positions 0 (shared), 1
    // (default), 2 (default) come out as 1, 2, 0.
    std::stable_partition(
        pipes.begin(), pipes.end(), [](const QJsonObject& pipe) { return pipe.value(u"is_default").toBool(); });
    return pipes;
}

QList<QJsonObject> taskColumnsOf(const DemoStore& store, const QString& pipeId)
{
    return taskRecordsWhere(store, taskColumnsKey,
        [&pipeId](const QJsonObject& column) { return DemoStore::idText(column.value(u"pipe_id")) == pipeId; });
}

QList<QJsonObject> tasksOfColumn(const DemoStore& store, const QString& columnId)
{
    // Archiving is told by the presence of the archived_at key, not by its value, so bringing a
    // task back means removing the key; a null would still hide it.
    return taskRecordsWhere(store, tasksKey, [&columnId](const QJsonObject& task) {
        return DemoStore::idText(task.value(u"column_id")) == columnId && !task.contains(u"archived_at");
    });
}

QJsonObject withoutDemoKeys(QJsonObject record)
{
    // keys() returns its own list, so removing from the record during the loop doesn't disturb the
    // iteration.
    for (const QString& key : record.keys()) {
        if (key.startsWith(QStringLiteral("demo_")))
            record.remove(key);
    }
    return record;
}

QJsonObject taskMember(const DemoStore& store, const QJsonValue& userId)
{
    // An empty id ends here, so it can't match a member whose own user_id also reads as empty.
    const QString wanted = DemoStore::idText(userId);
    if (wanted.isEmpty())
        return {};
    for (const QJsonValue& value : store.all(QStringLiteral("members"))) {
        const QJsonObject member = value.toObject();
        if (DemoStore::idText(member.value(u"user_id")) == wanted) {
            return { { "id", member.value(u"user_id") }, { "name", member.value(u"name") },
                { "display_name", member.value(u"display_name") }, { "email", member.value(u"email") },
                { "avatar_url", member.value(u"avatar_url") } };
        }
    }
    return {};
}

QJsonObject boardTask(const DemoStore& store, const QJsonObject& task)
{
    QJsonObject shown = withoutDemoKeys(task);
    // Only the copy loses the raw id; the lookup below still reads it from the untouched task.
    shown.remove(QStringLiteral("forwarded_by_user_id"));
    if (const QJsonObject assignee = taskMember(store, task.value(u"assigned_user_id")); !assignee.isEmpty())
        shown.insert("assigned_user", assignee);
    if (const QJsonObject from = taskMember(store, task.value(u"forwarded_by_user_id")); !from.isEmpty())
        shown.insert("forwarded_by", from);
    const QString patientId = DemoStore::idText(task.value(u"patient_id"));
    if (const std::optional<QJsonObject> patient = store.find(QStringLiteral("patients"), patientId)) {
        shown.insert("patient",
            QJsonObject { { "id", patient->value(u"id") }, { "full_name", patient->value(u"full_name") },
                { "photo_url", patient->value(u"photo_url") } });
    }
    const QString taskId = DemoStore::idText(task.value(u"id"));
    int comments = 0;
    for (const QJsonValue& comment : store.all(taskCommentsKey)) {
        if (DemoStore::idText(comment.toObject().value(u"task_id")) == taskId)
            ++comments;
    }
    shown.insert("comments_count", comments);
    return shown;
}

bool isTaskFinished(const DemoStore& store, const QJsonObject& task)
{
    if (task.value(u"status").toString() == u"done")
        return true;
    // "feito" and "feitas" need a word end after them, so "feitoria" doesn't match, while the
    // other fragments match anywhere: "Concluídas" matches through "conclu". The name is
    // lowercased before matching.
    static const QRegularExpression done(QStringLiteral("conclu|finaliz|feit[oa]s?\\b|realizad|encerrad|done"),
        QRegularExpression::UseUnicodePropertiesOption);
    const std::optional<QJsonObject> column = store.find(taskColumnsKey, DemoStore::idText(task.value(u"column_id")));
    return column && done.match(column->value(u"name").toString().toLower()).hasMatch();
}

} // namespace oravela::dev
