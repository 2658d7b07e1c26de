#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppDateField;
class AppSelectField;
class PatientPickerField;
class RichTextController;
class RichTextEditor;
class SaveAction;
class TaskAttachmentsSection;
class TaskChecklistEditor;
class TaskCommentsSection;
class TaskCreateForm;

// Sends a task body; the dialog closes once it was stored.
using TaskSend = std::function<QCoro::Task<>(QJsonObject body)>;

// "Nova tarefa — <column>": the new task's form (task_create_form.h) over "Cancelar" and "Criar". A blank
// title or an assignee that cannot receive tasks is told and keeps the form; the dialog sends the task
// itself and closes only once the service created it.
class TaskCreateDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("task_create");

    TaskCreateDialog(QWidget* context, QString columnId, const QString& columnName, JsonList members, TaskSend send);
    ~TaskCreateDialog() override;

    TaskCreateForm& form() const { return *m_form; }

private:
    void submit();

    QString m_columnId;
    std::unique_ptr<TaskCreateForm> m_form;
    SaveAction* m_save;
    TaskSend m_send;
};

// How the edit dialog ended.
struct TaskEditOutcome
{
    bool saved = false;
    // "Abrir ficha": the patient whose record to open.
    std::optional<QString> openPatientId;
    // "Ver na origem": the task's origin is to be opened.
    bool openOrigin = false;
};

// What the edit dialog needs besides the task.
struct TaskEditInputs
{
    QJsonObject task;
    JsonList members;
    bool whatsAppAllowed = false;
    TaskSend save;
    // Runs the forward of the task as it was loaded; true when it was forwarded (the dialog then closes).
    std::function<QCoro::Task<bool>()> forward;
};

// "Editar tarefa": title, priority, assignee, due date and patient (with "WhatsApp" and "Abrir ficha"),
// the description, the checklist, the task's attachments and comments (which act at once, apart from
// "Salvar"), and "Encaminhar", "Cancelar", "Salvar". Leaving for the forward or the patient's record asks
// first when something typed would be lost; while a comment is on its way the dialog stays.
class TaskEditDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("task_edit");
    static inline const QString discardQuestionKey = QStringLiteral("task_edit_discard");

    explicit TaskEditDialog(QWidget* context, TaskEditInputs inputs);
    ~TaskEditDialog() override;

    QLineEdit* titleField() const { return m_title; }
    AppSelectField* priorityField() const { return m_priority; }
    AppSelectField* assigneeField() const { return m_assignee; }
    AppDateField* dueDateField() const { return m_due; }
    PatientPickerField* patientField() const { return m_patient; }
    RichTextEditor* descriptionEditor() const { return m_editor; }
    TaskChecklistEditor* checklist() const { return m_checklist; }
    TaskCommentsSection* comments() const { return m_comments; }
    TaskAttachmentsSection* attachments() const { return m_attachments; }
    // The payload "Salvar" would send now (none with a blank title).
    std::optional<QJsonObject> payload() const;
    bool hasChanges() const;

private:
    QWidget* buildPatientRow();
    QWidget* buildDetail();
    // Comments beside the main column on a wide window, below it after a divider otherwise.
    void arrangeDetail();
    void refreshPatientButtons();
    void submit();
    QCoro::Task<> forward();
    QCoro::Task<> openPatientRecord();
    // "Ver na origem": leaves (asking first when something typed would be lost) for the task's origin.
    QCoro::Task<> openOrigin();
    QCoro::Task<bool> mayLeave();
    void followComment();

    TaskEditInputs m_inputs;
    std::unique_ptr<RichTextController> m_description;
    QLineEdit* m_title;
    AppSelectField* m_priority;
    AppSelectField* m_assignee;
    AppDateField* m_due;
    PatientPickerField* m_patient = nullptr;
    QPushButton* m_whatsApp = nullptr;
    QPushButton* m_openRecord = nullptr;
    RichTextEditor* m_editor = nullptr;
    TaskChecklistEditor* m_checklist = nullptr;
    TaskCommentsSection* m_comments = nullptr;
    TaskAttachmentsSection* m_attachments = nullptr;
    QWidget* m_detail = nullptr;
    QWidget* m_detailMain = nullptr;
    QWidget* m_detailDivider = nullptr;
    std::optional<bool> m_detailWide;
    QPushButton* m_forward;
    SaveAction* m_save;
    // The buttons that close the dialog.
    QList<QWidget*> m_leaving;
    std::optional<QJsonObject> m_initial;
};

// True once the task was created.
QCoro::Task<bool> showTaskCreateDialog(
    QWidget* context, QString columnId, QString columnName, JsonList members, TaskSend send);
QCoro::Task<TaskEditOutcome> showTaskEditDialog(QWidget* context, TaskEditInputs inputs);

// The assignee choices of the edit form: "Ninguém", the members, and the task's own assignee when the
// members do not list it (their list failed, or the person left), so it stays as it is.
QList<AppSelectOption> taskAssigneeOptions(const JsonList& members, const QJsonObject& task);

} // namespace oravela
