/*
 * Builds the dialogs that create and edit a task and runs them as coroutines whose result tells
 * the caller what happened. In both, submit() checks the fields, then shows a refusal or hands a
 * body to SaveAction, which locks the controls while the send runs. The edit dialog snapshots its
 * payload once it is filled; that snapshot decides whether leaving asks first and which keys go
 * back as stored. Forwarding, the patient's record and the origin all pass mayLeave() and close
 * with a value that showTaskEditDialog() turns into an outcome.
 */
#include "features/tasks/widgets/task_dialogs.h"

#include "core/async/while_alive.h"
#include "core/json/json_changes.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_breakpoints.h"
#include "core/time/clinic_clock.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/window_resize_watcher.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"
#include "features/tasks/models/task_bodies.h"
#include "features/tasks/models/task_due_status.h"
#include "features/tasks/models/task_records.h"
#include "features/tasks/task_create_form.h"
#include "features/tasks/widgets/task_attachments_section.h"
#include "features/tasks/widgets/task_checklist_editor.h"
#include "features/tasks/widgets/task_comments_section.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An invalid, null or empty value counts as no choice, so callers get either a non-empty text or
// nothing.
std::optional<QString> taskFieldText(const AppSelectField* field)
{
    const QVariant value = field->value();
    if (!value.isValid() || value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// The stored delta can be a JSON array, an object or a string; the first two are written out as
// compact text so that all three reach the controller in one form. Any other type leaves the delta
// empty beside the plain description.
std::unique_ptr<RichTextController> taskDescriptionController(const QJsonObject& task)
{
    const QJsonValue delta = task.value(u"description_delta");
    QString deltaJson;
    if (delta.isArray() || delta.isObject())
        deltaJson = QString::fromUtf8(
            QJsonDocument(delta.isArray() ? QJsonDocument(delta.toArray()) : QJsonDocument(delta.toObject()))
                .toJson(QJsonDocument::Compact));
    else if (delta.isString())
        deltaJson = delta.toString();
    return RichTextContent::controllerFromContent({ deltaJson, task.value(u"description").toString() });
}

TaskCreateFormOptions taskCreateFormFor(JsonList members)
{
    TaskCreateFormOptions options;
    options.members = std::move(members);
    return options;
}

} // namespace

// An assignee missing from the members is inserted at index 1, behind the entry for nobody:
// members A and B give nobody, assignee, A, B. This needs memberSelectOptions() to return at least
// one entry, also for an empty member list.
QList<AppSelectOption> taskAssigneeOptions(const JsonList& members, const QJsonObject& task)
{
    QList<AppSelectOption> options = memberSelectOptions(members);
    const std::optional<QString> assignee = taskAssigneeId(task);
    if (assignee && !taskMemberById(members, assignee)) {
        const QJsonObject person = readMap(task, u"assigned_user");
        const QString label = person.isEmpty() ? QStringLiteral("Responsável atual") : memberLabel(person);
        options.insert(1, labeledValueOption(label, *assignee));
    }
    return options;
}

TaskCreateDialog::TaskCreateDialog(
    QWidget* context, QString columnId, const QString& columnName, JsonList members, TaskSend send)
    : AppFormDialog(context, QStringLiteral("Nova tarefa — ") + columnName)
    , m_columnId(std::move(columnId))
    , m_form(std::make_unique<TaskCreateForm>(taskCreateFormFor(std::move(members))))
    , m_send(std::move(send))
{
    setObjectName(QStringLiteral("taskCreateDialog"));
    m_form->addTo(fields());
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* create = makeFilledButton(QStringLiteral("Criar"));
    create->setObjectName(QStringLiteral("taskCreateSubmit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(create, &QPushButton::clicked, this, &TaskCreateDialog::submit);
    setActions({ cancel, create });
    m_save = new SaveAction(this, create, QStringLiteral("Não foi possível criar a tarefa"));
    m_save->setSavingLabel(QStringLiteral("Criando…"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    // Cancel is locked together with the inputs, so the form cannot be edited or dismissed by that
    // button while the task is being created.
    QList<QWidget*> locked = m_form->inputs();
    locked.append(cancel);
    m_save->lockWhileSaving(locked);
}

TaskCreateDialog::~TaskCreateDialog() = default;

void TaskCreateDialog::submit()
{
    if (m_save->isSaving())
        return;
    const TaskBody body = createTaskBody(m_form->input(m_columnId));
    if (!body.body) {
        AppNotice::show(this, body.refusal);
        return;
    }
    m_save->run([send = m_send, sent = *body.body] { return send(sent); });
}

// The initializers read m_inputs, not the moved-from parameter, which works because m_inputs is
// declared before the members built from it. The fields are filled first, then the buttons and
// SaveAction are set up, and the snapshot is taken at the end.
TaskEditDialog::TaskEditDialog(QWidget* context, TaskEditInputs inputs)
    : AppFormDialog(context, QStringLiteral("Editar tarefa"))
    , m_inputs(std::move(inputs))
    , m_description(taskDescriptionController(m_inputs.task))
    , m_title(new QLineEdit(m_inputs.task.value(u"title").toString()))
    , m_priority(new AppSelectField(QStringLiteral("Prioridade")))
    , m_assignee(new AppSelectField(QStringLiteral("Responsável")))
    , m_due(new AppDateField(QStringLiteral("Prazo")))
{
    setObjectName(QStringLiteral("taskEditDialog"));
    const QJsonObject& task = m_inputs.task;
    m_title->setObjectName(QStringLiteral("taskTitle"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Título"), m_title));
    m_priority->setObjectName(QStringLiteral("taskPriority"));
    m_priority->setOptions(taskPriorityOptions());
    m_priority->setValue(taskPriorityOrMedium(task));
    m_assignee->setObjectName(QStringLiteral("taskAssignee"));
    m_assignee->setOptions(taskAssigneeOptions(m_inputs.members, task));
    const std::optional<QString> assignee = taskAssigneeId(task);
    m_assignee->setValue(assignee ? QVariant(*assignee) : QVariant());
    m_due->setObjectName(QStringLiteral("taskDueDate"));
    m_due->setHint(QStringLiteral("Sem prazo"));
    const std::optional<QDate> due = taskDueDay(task.value(u"due_date"), readProvider(clinicClockProvider));
    m_due->setValue(due.value_or(QDate()));
    // A due date that cannot be read leaves the field without a day but hands it the stored text,
    // so the user can see that something is there.
    if (!due)
        m_due->setUnreadText(readText(task, u"due_date"));
    fields()->addFieldRow({ m_priority, m_assignee, m_due });
    fields()->addFullWidthField(buildPatientRow());
    if (taskOriginRoute(task)) {
        QPushButton* origin = makeOutlinedButton(
            plainButtonText(readText(readMap(task, u"origin"), u"label", QStringLiteral("Ver na origem"))));
        origin->setObjectName(QStringLiteral("taskEditOrigin"));
        origin->setIcon(themedIcon(u"my_location", currentAccent().primary));
        connect(origin, &QPushButton::clicked, this, [this] { whileAlive(this, openOrigin(), [] {}); });
        fields()->addField(origin);
        m_leaving.append(origin);
    }
    fields()->addFullWidthField(new DividerLine);
    fields()->addFullWidthField(buildDetail());

    m_forward = makeTextButton(QStringLiteral("Encaminhar"));
    m_forward->setObjectName(QStringLiteral("taskEditForward"));
    m_forward->setIcon(themedIcon(u"forward", currentAccent().primary));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("taskEditSave"));
    connect(m_forward, &QPushButton::clicked, this, [this] { whileAlive(this, forward(), [] {}); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &TaskEditDialog::submit);
    setActions({ m_forward, cancel, save });
    m_save = new SaveAction(this, save, QStringLiteral("Não foi possível salvar a tarefa"));
    m_save->setSavingLabel(QStringLiteral("Salvando…"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    // A comment started now would be cut off by the dialog closing once the task is saved.
    m_save->lockWhileSaving(
        { m_forward, cancel, m_title, m_priority, m_assignee, m_due, m_patient, m_editor, m_checklist, m_comments });
    // Salvar belongs here too, since a stored task closes the dialog. The WhatsApp button is left
    // out because its handler opens a chat without closing this dialog.
    m_leaving.append({ m_forward, cancel, save, m_openRecord });
    setLeaveGuard([this] { return !m_save->isSaving() && !m_comments->isSending(); }, {});
    connect(m_comments, &TaskCommentsSection::sendingChanged, this, &TaskEditDialog::followComment);
    // Taken after every field is set, and from the form rather than the task, so defaults do not
    // count as edits: a task without a priority shows "medium", and both the snapshot and a later
    // payload() say "medium".
    m_initial = payload();
}

// Closing aborts a comment on its way, and a refused one would go with its text.
void TaskEditDialog::followComment()
{
    // Saving locks the comments and a comment in flight disables Salvar, so this does not
    // re-enable buttons that a running save has locked.
    const bool sending = m_comments->isSending();
    for (QWidget* control : std::as_const(m_leaving))
        control->setEnabled(!sending);
}

TaskEditDialog::~TaskEditDialog() = default;

QWidget* TaskEditDialog::buildPatientRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_patient = new PatientPickerField(QStringLiteral("Referente a um paciente"), false, row);
    m_patient->setObjectName(QStringLiteral("taskPatient"));
    m_patient->setPatient(taskPatient(m_inputs.task));
    layout->addWidget(m_patient, 1);
    m_whatsApp = makeOutlinedButton(QStringLiteral("WhatsApp"), row);
    m_whatsApp->setObjectName(QStringLiteral("taskPatientWhatsApp"));
    m_whatsApp->setIcon(themedIcon(u"chat", QColor(0xFF25D366)));
    layout->addWidget(m_whatsApp, 0, Qt::AlignBottom);
    m_openRecord = makeOutlinedButton(QStringLiteral("Abrir ficha"), row);
    m_openRecord->setObjectName(QStringLiteral("taskPatientRecord"));
    m_openRecord->setIcon(themedIcon(u"person", currentAccent().primary));
    layout->addWidget(m_openRecord, 0, Qt::AlignBottom);
    connect(m_patient, &PatientPickerField::patientChanged, this, &TaskEditDialog::refreshPatientButtons);
    connect(m_whatsApp, &QPushButton::clicked, this, [this] {
        const std::optional<QJsonObject> patient = m_patient->patient();
        const std::optional<QString> id = patient ? jsonIdAsString(patient->value(u"id")) : std::nullopt;
        if (!id)
            return;
        whileAlive(this,
            WhatsAppQuickChatDialog::show(this, *id, readText(*patient, u"full_name", QStringLiteral("Paciente"))),
            [] {});
    });
    connect(m_openRecord, &QPushButton::clicked, this, [this] { whileAlive(this, openPatientRecord(), [] {}); });
    // setPatient() ran before patientChanged was connected, so the first refresh is made by hand,
    // once both buttons exist.
    refreshPatientButtons();
    return row;
}

void TaskEditDialog::refreshPatientButtons()
{
    const bool hasPatient = m_patient->patient().has_value();
    m_whatsApp->setVisible(hasPatient && m_inputs.whatsAppAllowed);
    m_openRecord->setVisible(hasPatient);
}

QWidget* TaskEditDialog::buildDetail()
{
    // This decides just the editor's height, 220 to 420 px when wide and 120 to 240 otherwise, and
    // is read once; arrangeDetail() later moves the parts without changing it.
    const bool wide = AppBreakpoints::isWide(parentWidget() ? parentWidget() : this);
    m_detail = new QWidget;
    m_detail->setObjectName(QStringLiteral("taskEditDetail"));
    m_detailMain = new QWidget(m_detail);
    auto* column = new QVBoxLayout(m_detailMain);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Descrição");
    options.minHeight = wide ? 220 : 120;
    options.maxHeight = wide ? 420 : 240;
    m_editor = new RichTextEditor(m_description.get(), options, m_detailMain);
    m_editor->setObjectName(QStringLiteral("taskDescription"));
    column->addWidget(m_editor);
    m_checklist = new TaskChecklistEditor(taskChecklistItems(m_inputs.task), m_detailMain);
    column->addWidget(m_checklist);
    column->addWidget(new DividerLine(m_detailMain));
    const QString taskId = taskRecordId(m_inputs.task);
    m_attachments = new TaskAttachmentsSection(taskId, m_detailMain);
    column->addWidget(m_attachments);
    // Parented to m_detail instead of the main column, so that arrangeDetail() can put it beside
    // that column or below it.
    m_comments = new TaskCommentsSection(taskId, m_detail);
    m_detailDivider = new DividerLine(m_detail);
    arrangeDetail();
    // Arranged again when the window crosses the wide breakpoint while the dialog is open.
    new WindowResizeWatcher(m_detail, [this] { arrangeDetail(); });
    return m_detail;
}

// m_detailWide starts empty and so differs from both true and false: the first call always
// arranges, later ones act only when the breakpoint was crossed, not at each resize.
void TaskEditDialog::arrangeDetail()
{
    const bool wide = AppBreakpoints::isWide(parentWidget() ? parentWidget() : this);
    if (m_detailWide == wide)
        return;
    m_detailWide = wide;
    // A widget takes a new layout only after the old one is gone. Deleting a layout leaves its
    // widgets alive as children of m_detail, and on the first call the pointer is null, which
    // delete accepts.
    delete m_detail->layout();
    if (wide) {
        auto* row = new QHBoxLayout(m_detail);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        row->addWidget(m_detailMain, 1, Qt::AlignTop);
        m_comments->setFixedWidth(320);
        row->addWidget(m_comments, 0, Qt::AlignTop);
        // In this arrangement the divider belongs to no layout and would be drawn at an old
        // position if it stayed visible.
        m_detailDivider->hide();
        return;
    }
    auto* stack = new QVBoxLayout(m_detail);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(m_detailMain);
    stack->addWidget(m_detailDivider);
    // setFixedWidth(320) set both limits, so both are lifted to let the section fill the column
    // again.
    m_comments->setMinimumWidth(0);
    m_comments->setMaximumWidth(QWIDGETSIZE_MAX);
    stack->addWidget(m_comments);
    m_detailDivider->show();
}

// Reads the form as it stands, without looking at the stored task; the same function makes the
// snapshot and the later versions, which keeps them comparable. A refusal comes back as no
// payload, its wording dropped.
std::optional<QJsonObject> TaskEditDialog::payload() const
{
    TaskEditInput input;
    input.title = m_title->text();
    input.priority = taskFieldText(m_priority).value_or(QStringLiteral("medium"));
    input.descriptionText = RichTextContent::plainTextFromController(*m_description);
    if (!RichTextContent::isEmptyController(*m_description))
        input.descriptionOps = m_description->document().toJson();
    input.assigneeId = taskFieldText(m_assignee);
    input.dueDate = m_due->value();
    if (m_patient->patient())
        input.patientId = m_patient->patient()->value(u"id");
    input.checklist = m_checklist->items();
    return editTaskPayload(input).body;
}

// Clearing the title makes payload() empty, which differs from a filled snapshot and so counts as
// a change.
bool TaskEditDialog::hasChanges() const { return payload() != m_initial; }

// Sends a mix of form and stored values: with a new title and an untouched, unreadable due date,
// the title goes out beside the due date as it was stored.
void TaskEditDialog::submit()
{
    if (m_save->isSaving())
        return;
    // A small input with title and assignee is checked first, to get the refusal's wording; the
    // full payload() is then dereferenced without a test. So whatever editTaskPayload() refuses
    // must depend on these two fields alone, and a rule on another field has to be filled in here
    // as well.
    TaskEditInput check;
    check.title = m_title->text();
    check.assigneeId = taskFieldText(m_assignee);
    const TaskBody refused = editTaskPayload(check);
    if (!refused.body) {
        AppNotice::show(this, refused.refusal);
        return;
    }
    // What the user left alone goes back as the task held it: an untouched save changes nothing.
    const QJsonObject sent = untouchedKeysAsStored(*payload(), m_initial.value_or(QJsonObject()), m_inputs.task);
    m_save->run([send = m_inputs.save, sent] { return send(sent); });
}

QCoro::Task<bool> TaskEditDialog::mayLeave()
{
    if (!hasChanges())
        co_return true;
    const ConfirmOptions question { QStringLiteral("Descartar alterações?"),
        QStringLiteral("As alterações feitas nesta tarefa ainda não foram salvas e serão perdidas."),
        QStringLiteral("Descartar"), QStringLiteral("Continuar editando"), true };
    QCoro::Task<bool> asking = confirmAction(this, question);
    co_return co_await std::move(asking);
}

// The dialog can be destroyed during either wait, so self is tested before any member is used,
// m_inputs included. An unset forward function ends the call after the question.
QCoro::Task<> TaskEditDialog::forward()
{
    const QPointer<TaskEditDialog> self(this);
    QCoro::Task<bool> leaving = mayLeave();
    const bool mayGo = co_await std::move(leaving);
    if (!self || !mayGo || !m_inputs.forward)
        co_return;
    QCoro::Task<bool> forwarding = m_inputs.forward();
    const bool forwarded = co_await std::move(forwarding);
    // An invalid QVariant is no map and reads as false, so showTaskEditDialog() reports neither a
    // save nor a page to open.
    if (self && forwarded)
        closeWith(QVariant());
}

QCoro::Task<> TaskEditDialog::openPatientRecord()
{
    const QPointer<TaskEditDialog> self(this);
    // The id is taken before the question, so the record opened is that of the patient picked at
    // the click.
    const std::optional<QJsonObject> patient = m_patient->patient();
    const std::optional<QString> id = patient ? jsonIdAsString(patient->value(u"id")) : std::nullopt;
    if (!id)
        co_return;
    QCoro::Task<bool> leaving = mayLeave();
    const bool mayGo = co_await std::move(leaving);
    if (self && mayGo)
        closeWith(QVariantMap { { QStringLiteral("patient"), *id } });
}

QCoro::Task<> TaskEditDialog::openOrigin()
{
    const QPointer<TaskEditDialog> self(this);
    QCoro::Task<bool> leaving = mayLeave();
    const bool mayGo = co_await std::move(leaving);
    if (self && mayGo)
        closeWith(QVariantMap { { QStringLiteral("origin"), true } });
}

QCoro::Task<bool> showTaskCreateDialog(
    QWidget* context, QString columnId, QString columnName, JsonList members, TaskSend send)
{
    auto* dialog = new TaskCreateDialog(context, std::move(columnId), columnName, std::move(members), std::move(send));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, TaskCreateDialog::dialogKey);
    co_return answer && answer->toBool();
}

QCoro::Task<TaskEditOutcome> showTaskEditDialog(QWidget* context, TaskEditInputs inputs)
{
    auto* dialog = new TaskEditDialog(context, std::move(inputs));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, TaskEditDialog::dialogKey);
    TaskEditOutcome outcome;
    if (!answer)
        co_return outcome;
    // Decodes the closing value: {"origin": true} sets openOrigin, {"patient": "42"} sets
    // openPatientId to "42", and anything that is no map is read as the saved flag. A map with
    // another key would land in the patient branch with an empty id, so a new destination needs
    // its own test before it.
    if (answer->typeId() == QMetaType::QVariantMap && answer->toMap().contains(QStringLiteral("origin")))
        outcome.openOrigin = true;
    else if (answer->typeId() == QMetaType::QVariantMap)
        outcome.openPatientId = answer->toMap().value(QStringLiteral("patient")).toString();
    else
        outcome.saved = answer->toBool();
    co_return outcome;
}

} // namespace oravela

#include "moc_task_dialogs.cpp"
