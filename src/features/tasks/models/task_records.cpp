/*
 * Reads the loosely typed JSON maps of tasks, pipes and members into ids, labels and optionals, so
 * that a caller meets one answer for a field that is absent, empty or of another type. The
 * functions hold no state and depend on no order of calls; they build on the readers of json_read,
 * and the two lookups hand their list and id straight to recordWithId.
 */
#include "features/tasks/models/task_records.h"

namespace oravela {

// An id that can't be read comes out as an empty string, so a caller has to test isEmpty() before
// using it.
QString taskRecordId(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

std::optional<QString> taskAssigneeId(const QJsonObject& task)
{
    if (const std::optional<QString> id = jsonIdAsString(task.value(u"assigned_user_id")))
        return id;
    return jsonIdAsString(readMap(task, u"assigned_user").value(u"id"));
}

std::optional<QString> taskPriority(const QJsonObject& task) { return readOptionalText(task, u"priority"); }

QString taskPriorityOrMedium(const QJsonObject& task)
{
    const QString priority = taskPriority(task).value_or(QString());
    // Only the two other values are matched, so none, "medium" and an unknown text such as
    // "urgent" all fall through to "medium".
    if (priority == u"low" || priority == u"high")
        return priority;
    return QStringLiteral("medium");
}

QString taskPriorityLabel(const QString& priority)
{
    if (priority == u"low")
        return QStringLiteral("Baixa");
    if (priority == u"high")
        return QStringLiteral("Alta");
    return QStringLiteral("Média");
}

bool isTaskDoneStatus(const QJsonObject& task) { return task.value(u"status").toString() == u"done"; }

std::optional<QJsonObject> taskPatient(const QJsonObject& task)
{
    const QJsonValue patient = task.value(u"patient");
    // toObject() would turn anything else into an empty map, which a caller couldn't tell from a
    // patient without fields.
    if (!patient.isObject())
        return std::nullopt;
    return patient.toObject();
}

std::optional<QString> taskOriginRoute(const QJsonObject& task)
{
    const QString route = readMap(task, u"origin").value(u"route").toString();
    if (route.isEmpty())
        return std::nullopt;
    return route;
}

bool isMemberPipe(const QJsonObject& pipe) { return pipe.value(u"is_default").toBool(false); }

QString taskPipeName(const std::optional<QJsonObject>& pipe, const QString& fallback)
{
    if (!pipe)
        return fallback;
    const QString name = pipe->value(u"name").toString();
    // An empty name, or one that isn't text, gives the fallback just as a missing pipe does.
    return name.isEmpty() ? fallback : name;
}

std::optional<QJsonObject> taskPipeById(const JsonList& pipes, const std::optional<QString>& pipeId)
{
    return recordWithId(pipes, pipeId);
}

std::optional<QJsonObject> taskMemberById(const JsonList& members, const std::optional<QString>& id)
{
    return recordWithId(members, id);
}

} // namespace oravela
