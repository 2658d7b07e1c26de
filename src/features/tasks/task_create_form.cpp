/*
 * Builds the fields for creating a task inside a grid the caller owns, then gathers what they hold
 * into one TaskCreateInput. The constructor turns the initial description into a rich text
 * controller, which the editor works on and the reading step takes the description from. addTo
 * must run before the user can change anything, since it creates the fields. With locked content
 * there is no title or editor, and the initial texts go into the result instead.
 */
#include "features/tasks/task_create_form.h"

#include "core/rich_text/rich_text_content.h"
#include "core/utils/member_options.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patients/patient_picker_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace oravela {

namespace {

// The id becomes text because the select's value is later read back as text. A column without an
// id is left out, as choosing it could not say where the task goes; one without a name is still
// offered, as "Coluna".
QList<AppSelectOption> taskColumnOptions(const JsonList& columns)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& column : columns) {
        const std::optional<QString> id = jsonIdAsString(column.value(u"id"));
        if (id)
            options.append(labeledValueOption(readText(column, u"name", QStringLiteral("Coluna")), *id));
    }
    return options;
}

// Folds a missing field, an unset value and an empty text into one "nothing chosen", so callers
// can supply their fallback with value_or.
std::optional<QString> taskSelectedText(const AppSelectField* field)
{
    if (!field || !field->value().isValid() || field->value().isNull())
        return std::nullopt;
    const QString text = field->value().toString();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QList<AppSelectOption> taskPriorityOptions()
{
    return labeledValueOptions({ { QStringLiteral("low"), QStringLiteral("Baixa") },
        { QStringLiteral("medium"), QStringLiteral("Média") }, { QStringLiteral("high"), QStringLiteral("Alta") } });
}

// m_description is built from m_options, not from the moved-from parameter, so m_options has to
// stay declared before it in the class.
TaskCreateForm::TaskCreateForm(TaskCreateFormOptions options)
    : m_options(std::move(options))
    , m_description(RichTextContent::controllerFromHtmlOrText(m_options.initialDescription))
{
}

TaskCreateForm::~TaskCreateForm() = default;

void TaskCreateForm::addTo(FormFieldGrid* grid, QWidget* afterDescription)
{
    if (!m_options.lockContent) {
        m_title = new QLineEdit(m_options.initialTitle);
        m_title->setObjectName(QStringLiteral("taskTitle"));
        grid->addFullWidthField(new AppFieldFrame(QStringLiteral("Título"), m_title));
        // Focus waits for the next turn of the event loop, after the caller has finished the
        // current one. With the field as context object, the call is dropped if the field is
        // destroyed first.
        QTimer::singleShot(0, m_title, [title = m_title] {
            if (title)
                title->setFocus(Qt::OtherFocusReason);
        });
        RichTextEditorOptions editor;
        editor.placeholder = QStringLiteral("Descrição");
        editor.minHeight = 96;
        editor.maxHeight = 240;
        m_editor = new RichTextEditor(m_description.get(), editor);
        m_editor->setObjectName(QStringLiteral("taskDescription"));
        grid->addFullWidthField(m_editor);
    } else if (!m_options.initialDescription.trimmed().isEmpty()) {
        auto* locked = new QLabel(m_options.initialDescription);
        locked->setObjectName(QStringLiteral("taskLockedDescription"));
        // Plain text keeps any markup in the description from being interpreted: "<b>x</b>" shows
        // with its tags.
        locked->setTextFormat(Qt::PlainText);
        locked->setWordWrap(true);
        grid->addFullWidthField(locked);
    }
    if (afterDescription)
        grid->addFullWidthField(afterDescription);

    m_priority = new AppSelectField(QStringLiteral("Prioridade"));
    m_priority->setObjectName(QStringLiteral("taskPriority"));
    m_priority->setOptions(taskPriorityOptions());
    m_priority->setValue(QStringLiteral("medium"));
    m_assignee = new AppSelectField(QStringLiteral("Responsável"));
    m_assignee->setObjectName(QStringLiteral("taskAssignee"));
    m_assignee->setOptions(memberSelectOptions(m_options.members));
    m_assignee->setValue(QVariant());
    m_due = new AppDateField(QStringLiteral("Prazo"));
    m_due->setObjectName(QStringLiteral("taskDueDate"));
    m_due->setHint(QStringLiteral("Sem prazo"));
    if (m_options.columns) {
        m_column = new AppSelectField(QStringLiteral("Coluna"));
        m_column->setObjectName(QStringLiteral("taskColumn"));
        const QList<AppSelectOption> columns = taskColumnOptions(*m_options.columns);
        m_column->setOptions(columns);
        // The first column is preselected. An empty list leaves no value, so input() falls back to
        // the column id its caller passes.
        m_column->setValue(columns.isEmpty() ? QVariant() : columns.first().value);
        grid->addFieldRow({ m_column, m_assignee, m_priority });
        grid->addField(m_due);
    } else {
        grid->addFieldRow({ m_priority, m_assignee, m_due });
    }
    m_patient = new PatientPickerField(QStringLiteral("Referente a um paciente"));
    m_patient->setObjectName(QStringLiteral("taskPatient"));
    m_patient->setPatient(m_options.initialPatient);
    grid->addFullWidthField(m_patient);
}

// The select wins over `columnId`: with "7" chosen and "3" passed, the result is "7"; without a
// column select it is "3". The title is passed on as typed, untrimmed and possibly empty.
TaskCreateInput TaskCreateForm::input(const QString& columnId) const
{
    TaskCreateInput input;
    input.columnId = taskSelectedText(m_column).value_or(columnId);
    input.title = m_title ? m_title->text() : m_options.initialTitle;
    input.priority = taskSelectedText(m_priority).value_or(QStringLiteral("medium"));
    input.descriptionText = RichTextContent::plainTextFromController(*m_description);
    // An empty description leaves the ops unset, while its plain text is filled in either case.
    if (!RichTextContent::isEmptyController(*m_description))
        input.descriptionOps = m_description->document().toJson();
    input.assigneeId = taskSelectedText(m_assignee);
    input.dueDate = m_due ? m_due->value() : QDate();
    if (m_patient && m_patient->patient())
        input.patientId = m_patient->patient()->value(u"id");
    return input;
}

// Lists just the fields that exist, in a fixed order that differs from the layout: the column
// comes after the assignee here but opens its row on screen. The locked description and the
// caller's `afterDescription` widget are not included.
QList<QWidget*> TaskCreateForm::inputs() const
{
    QList<QWidget*> shown;
    for (QWidget* input :
        std::initializer_list<QWidget*> { m_title, m_editor, m_priority, m_assignee, m_column, m_due, m_patient }) {
        if (input)
            shown.append(input);
    }
    return shown;
}

} // namespace oravela
