#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/tasks/models/task_bodies.h"

#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

namespace oravela {

class AppDateField;
class AppSelectField;
class FormFieldGrid;
class PatientPickerField;
class RichTextController;
class RichTextEditor;

// What a new task's form starts with.
struct TaskCreateFormOptions
{
    JsonList members;
    // The columns the task may go to ("Coluna", the first one chosen); none when the caller knows the column.
    std::optional<JsonList> columns;
    QString initialTitle;
    // Plain text.
    QString initialDescription;
    std::optional<QJsonObject> initialPatient;
    // The title and description are the caller's: no title field, the description shown as plain text.
    bool lockContent = false;
};

// The fields of a new task, written once for every dialog that creates one (the board's "Nova tarefa" and
// the quick task): "Título" (focused), the description editor (96 to 240 px), "Prioridade", "Responsável"
// ("Ninguém" and the members), "Prazo" ("Sem prazo", clearable), "Referente a um paciente" and, when the
// caller offers columns, "Coluna". The form reads back what it holds as a TaskCreateInput, which
// createTaskBody (models/task_bodies.h) turns into the body to send.
class TaskCreateForm
{
public:
    explicit TaskCreateForm(TaskCreateFormOptions options);
    ~TaskCreateForm();
    TaskCreateForm(const TaskCreateForm&) = delete;
    TaskCreateForm& operator=(const TaskCreateForm&) = delete;

    // Adds the fields to `grid`; `afterDescription` (ownership taken) goes under the description (a capture's
    // preview).
    void addTo(FormFieldGrid* grid, QWidget* afterDescription = nullptr);
    // What the form holds; `columnId` is used when the form offers no column of its own.
    TaskCreateInput input(const QString& columnId = {}) const;
    // The inputs a save locks.
    QList<QWidget*> inputs() const;

    QLineEdit* titleField() const { return m_title; }
    RichTextEditor* descriptionEditor() const { return m_editor; }
    AppSelectField* priorityField() const { return m_priority; }
    AppSelectField* assigneeField() const { return m_assignee; }
    AppSelectField* columnField() const { return m_column; }
    AppDateField* dueDateField() const { return m_due; }
    PatientPickerField* patientField() const { return m_patient; }

private:
    TaskCreateFormOptions m_options;
    std::unique_ptr<RichTextController> m_description;
    QPointer<QLineEdit> m_title;
    QPointer<RichTextEditor> m_editor;
    QPointer<AppSelectField> m_priority;
    QPointer<AppSelectField> m_assignee;
    QPointer<AppSelectField> m_column;
    QPointer<AppDateField> m_due;
    QPointer<PatientPickerField> m_patient;
};

// The priority choices of the task forms: "Baixa", "Média", "Alta".
QList<AppSelectOption> taskPriorityOptions();

} // namespace oravela
