/*
 * Builds the JSON bodies that the create and edit forms send, and reads a task's checklist and
 * forwarder for the dialogs. Both builders check the title first and the assignee later, and give
 * back a refusal without a body at the first failure. They treat empty fields differently:
 * creating leaves the key out, while editing writes null so that the stored value is cleared.
 */
#include "features/tasks/models/task_bodies.h"

#include "core/utils/member_options.h"
#include "features/tasks/models/task_records.h"

namespace oravela {

namespace {

QString taskDayText(QDate day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// Undefined, null and "" all mean no patient. Any other value, the number 0 included, counts as an
// id and is sent with its JSON type unchanged.
bool isBlankPatient(const QJsonValue& id)
{
    return id.isUndefined() || id.isNull() || (id.isString() && id.toString().isEmpty());
}

} // namespace

std::optional<QString> taskTitleRequiredFieldError(const QString& title)
{
    if (title.trimmed().isEmpty())
        return taskTitleRequired;
    return std::nullopt;
}

// With the title " Ligar ", a blank description and nothing else set, the body holds just
// `column_id`, `title` "Ligar" and `priority`.
TaskBody createTaskBody(const TaskCreateInput& input)
{
    if (const std::optional<QString> refusal = taskTitleRequiredFieldError(input.title))
        return { std::nullopt, *refusal };
    QJsonObject body { { "column_id", input.columnId }, { "title", input.title.trimmed() },
        { "priority", input.priority } };
    const QString description = input.descriptionText.trimmed();
    if (!description.isEmpty())
        body.insert("description", description);
    // Decided apart from the plain text: operations are sent even when the trimmed description is
    // empty and its key is left out.
    if (input.descriptionOps)
        body.insert("description_delta", *input.descriptionOps);
    if (input.assigneeId) {
        const std::optional<qint64> assignee = jsonIdAsInt(*input.assigneeId);
        if (!assignee)
            return { std::nullopt, taskAssigneeRefused };
        body.insert("assigned_user_id", *assignee);
    }
    // A default-constructed QDate is invalid, which is how the form says "no due date".
    if (input.dueDate.isValid())
        body.insert("due_date", taskDayText(input.dueDate));
    if (!isBlankPatient(input.patientId))
        body.insert("patient_id", input.patientId);
    if (input.origin)
        body.insert("origin", *input.origin);
    return { body, {} };
}

// The items " Raio-x " (done) and "  " give a single entry, "Raio-x" with true. A `done` that is
// not a JSON boolean, such as 1 or "true", becomes false.
QJsonArray taskChecklistPayload(const JsonList& items)
{
    QJsonArray checklist;
    for (const QJsonObject& item : items) {
        const QString text = readText(item, u"text").trimmed();
        if (text.isEmpty())
            continue;
        checklist.append(QJsonObject { { "text", text }, { "done", item.value(u"done").toBool(false) } });
    }
    return checklist;
}

TaskBody editTaskPayload(const TaskEditInput& input)
{
    if (const std::optional<QString> refusal = taskTitleRequiredFieldError(input.title))
        return { std::nullopt, *refusal };
    // Starts as null, so a form without an assignee clears the stored one; only an id that reads
    // as an integer replaces it.
    QJsonValue assignee(QJsonValue::Null);
    if (input.assigneeId) {
        const std::optional<qint64> id = jsonIdAsInt(*input.assigneeId);
        if (!id)
            return { std::nullopt, taskAssigneeRefused };
        assignee = *id;
    }
    const QString description = input.descriptionText.trimmed();
    QJsonObject body;
    body.insert("title", input.title.trimmed());
    body.insert("patient_id", isBlankPatient(input.patientId) ? QJsonValue(QJsonValue::Null) : input.patientId);
    body.insert("description", description.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(description));
    body.insert(
        "description_delta", input.descriptionOps ? QJsonValue(*input.descriptionOps) : QJsonValue(QJsonValue::Null));
    body.insert("priority", input.priority);
    body.insert("assigned_user_id", assignee);
    body.insert(
        "due_date", input.dueDate.isValid() ? QJsonValue(taskDayText(input.dueDate)) : QJsonValue(QJsonValue::Null));
    body.insert("checklist", taskChecklistPayload(input.checklist));
    return { body, {} };
}

// Blank items stay as rows, and an entry that is not an object becomes a row with "" and false.
// Blank rows go away only when taskChecklistPayload() builds the body to save.
JsonList taskChecklistItems(const QJsonObject& task)
{
    JsonList items;
    for (const QJsonValue& value : readArray(task, u"checklist")) {
        const QJsonObject item = value.toObject();
        items.append(
            QJsonObject { { "text", item.value(u"text").toString() }, { "done", item.value(u"done").toBool(false) } });
    }
    return items;
}

// Counts the entries as stored, blank ones included, so the total matches the rows of
// taskChecklistItems().
TaskChecklistCount taskChecklistCount(const QJsonObject& task)
{
    TaskChecklistCount count;
    for (const QJsonValue& item : readArray(task, u"checklist")) {
        ++count.total;
        if (item.toObject().value(u"done").toBool(false))
            ++count.done;
    }
    return count;
}

TaskForwardStart taskForwardStart(const QJsonObject& task, const JsonList& members)
{
    const QJsonObject forwardedBy = readMap(task, u"forwarded_by");
    const std::optional<QString> fromId = jsonIdAsString(forwardedBy.value(u"id"));
    // `fromId` is known to hold a value by the second test, so a task without an assignee never
    // equals it and can still propose the member.
    if (!fromId || fromId == taskAssigneeId(task) || !taskMemberById(members, fromId))
        return {};
    // The label comes from the task's own `forwarded_by` record; the member list only confirms
    // that the person is there.
    return { fromId, memberLabel(forwardedBy) };
}

} // namespace oravela
