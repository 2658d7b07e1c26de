/*
 * Builds the switch of a staff task and, while it is on, the description and the assignee. Edits
 * go straight through the task and description pointers, so both must be set and outlive the
 * editor. The switch and the assignee also call changed, while typing does not. The fields are
 * built in the constructor alone, so flipping the switch shows or hides them only once the editor
 * is built anew.
 */
#include "features/concierge/widgets/concierge_task_editor.h"

#include "core/utils/member_options.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/select/app_select_field.h"
#include "features/concierge/concierge_variable_button.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace oravela {

AppSelectField* makeConciergeAssigneeSelect(
    const JsonList& members, const std::optional<QString>& value, bool readOnly, QWidget* parent)
{
    auto* select = new AppSelectField(QStringLiteral("Delegar para"), parent);
    select->setObjectName(QStringLiteral("conciergeAssignee"));
    select->setOptions(memberSelectOptions(members, unassignedTaskLabel(members)));
    // No assignee travels as a null QVariant; the editor's valueChanged handler turns null back
    // into nullopt.
    select->setValue(value ? QVariant(*value) : QVariant());
    select->setEnabled(!readOnly);
    return select;
}

ConciergeTaskEditor::ConciergeTaskEditor(ConciergeTaskEditorInputs inputs, QWidget* parent)
    : QFrame(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("conciergeTaskEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    auto* toggle = new AppSwitchRow(m_inputs.title, {}, this);
    toggle->toggle()->setObjectName(QStringLiteral("conciergeTaskEnabled"));
    toggle->toggle()->setChecked(m_inputs.task->enabled);
    toggle->toggle()->setEnabled(!m_inputs.readOnly);
    connect(toggle->toggle(), &AppSwitch::clicked, this, [this](bool on) {
        m_inputs.task->enabled = on;
        m_inputs.changed();
    });
    column->addWidget(toggle);
    // Switched off, the fields are not built, but the description text is left untouched and
    // reappears when the task is switched on again.
    if (!m_inputs.task->enabled)
        return;
    auto* description = new QPlainTextEdit(*m_inputs.description, this);
    description->setObjectName(QStringLiteral("conciergeTaskDescription"));
    description->setTabChangesFocus(true);
    description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 18);
    description->setEnabled(!m_inputs.readOnly);
    // Stores the text without calling changed, so typing asks for no redraw that could take the
    // cursor away.
    connect(description, &QPlainTextEdit::textChanged, this,
        [this, description] { *m_inputs.description = description->toPlainText(); });
    column->addWidget(new AppFieldFrame(QStringLiteral("Descrição da tarefa"), description, this));
    if (!m_inputs.readOnly)
        column->addWidget(new ConciergeVariableButton(description, {}, this), 0, Qt::AlignRight);
    auto* assignee = makeConciergeAssigneeSelect(m_inputs.members, m_inputs.task->assigneeId, m_inputs.readOnly, this);
    connect(assignee, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_inputs.task->assigneeId = value.isNull() ? std::nullopt : std::optional(value.toString());
        m_inputs.changed();
    });
    column->addWidget(assignee);
}

} // namespace oravela
