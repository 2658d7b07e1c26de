#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace oravela {

inline const QString taskTitleRequired = QStringLiteral("O título da tarefa é obrigatório.");
inline const QString taskAssigneeRefused = QStringLiteral("Este responsável não pode receber tarefas. Escolha outro.");

// The check every task form runs on its title: the refusal, or none when the trimmed title is not empty.
std::optional<QString> taskTitleRequiredFieldError(const QString& title);

// What both task forms hold of a task.
struct TaskFormFields
{
    QString title;
    QString priority = QStringLiteral("medium");
    // The description's plain text; its operations, none when the document is blank.
    QString descriptionText;
    std::optional<QJsonArray> descriptionOps;
    // A member's id as text.
    std::optional<QString> assigneeId;
    QDate dueDate;
    // The patient's `id` as the service gave it; undefined for none.
    QJsonValue patientId;
};

// What a new task's form holds when "Criar" is pressed.
struct TaskCreateInput : TaskFormFields
{
    QString columnId;
    std::optional<QJsonObject> origin;
};

// A body to send, or the reason it cannot be sent (shown to the user; nothing is sent then).
struct TaskBody
{
    std::optional<QJsonObject> body;
    QString refusal;
};

// POST /v1/tasks: `column_id`, the trimmed `title` and `priority` always; `description`, `description_delta`
// (the operations as an array), `assigned_user_id` (an integer), `due_date` ("yyyy-MM-dd"), `patient_id`
// and `origin` only when set. An assignee whose id is not a number is refused rather than sent as null.
TaskBody createTaskBody(const TaskCreateInput& input);

// What the edit form holds when "Salvar" is pressed.
struct TaskEditInput : TaskFormFields
{
    JsonList checklist;
};

// PUT /v1/tasks/{id}: all eight keys, with nulls that clear the patient, description, assignee and due
// date; the checklist without blank items, texts trimmed, `done` as booleans.
TaskBody editTaskPayload(const TaskEditInput& input);
QJsonArray taskChecklistPayload(const JsonList& items);

// A task's checklist as the edit form starts with it: every item with its `text` ("" when absent) and `done`
// (true only when it is true).
JsonList taskChecklistItems(const QJsonObject& task);
// Ticked and all items.
struct TaskChecklistCount
{
    int done = 0;
    int total = 0;
};
TaskChecklistCount taskChecklistCount(const QJsonObject& task);

// How the forward dialog opens for a task: the member it came from is proposed (and named in the hint)
// when that member is still on the team and is not the task's assignee.
struct TaskForwardStart
{
    std::optional<QString> initialUserId;
    std::optional<QString> forwardedByLabel;
};
TaskForwardStart taskForwardStart(const QJsonObject& task, const JsonList& members);

} // namespace oravela
