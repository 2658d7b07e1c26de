/*
 * Shows a small form for a column's name and colour and hands the result to a save callback given
 * by the caller. The button and Enter both lead to submit(), which runs the callback through
 * SaveAction. showTaskColumnForm wraps the dialog into one awaitable yes or no.
 */
#include "features/tasks/widgets/task_column_form_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

TaskColumnFormDialog::TaskColumnFormDialog(
    QWidget* context, const QString& title, const QString& name, const QString& color, QString failure, Save save)
    : AppFormDialog(context, title, Sizing { .requestedWidth = 420, .heightFraction = 0.6 })
    , m_name(new QLineEdit(name))
    , m_color(new AppColorPickerField(QStringLiteral("Cor"), color))
    , m_send(std::move(save))
{
    setObjectName(QStringLiteral("taskColumnForm"));
    m_name->setObjectName(QStringLiteral("taskColumnName"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome"), m_name));
    m_color->setObjectName(QStringLiteral("taskColumnColor"));
    fields()->addFullWidthField(m_color);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_submit = makeFilledButton(name.isEmpty() ? QStringLiteral("Criar") : QStringLiteral("Salvar"));
    m_submit->setObjectName(QStringLiteral("taskColumnSubmit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &TaskColumnFormDialog::submit);
    connect(m_name, &QLineEdit::returnPressed, this, &TaskColumnFormDialog::submit);
    setActions({ cancel, m_submit });
    // Takes the submit button, so it is built after it. The other controls are locked during a
    // save, so the values cannot change under a running request.
    m_save = new SaveAction(this, m_submit, std::move(failure));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_name, m_color });
    // Focus is set once the event loop runs again, after the constructor is done. With the field
    // as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_name, [field = m_name] { field->setFocus(Qt::OtherFocusReason); });
}

void TaskColumnFormDialog::submit()
{
    const QString name = m_name->text().trimmed();
    // Enter reaches this method without passing through the button, so a running save is checked
    // here too; otherwise a second Enter could send the column twice.
    if (name.isEmpty() || m_save->isSaving())
        return;
    const TaskColumnForm form { name, m_color->color() };
    // The callback and the values are captured by copy, so the action does not depend on this
    // method's locals.
    m_save->run([send = m_send, form] { return send(form); });
}

QCoro::Task<bool> showTaskColumnForm(
    QWidget* context, QString title, QString name, QString color, QString failure, TaskColumnFormDialog::Save save)
{
    auto* dialog = new TaskColumnFormDialog(context, title, name, color, std::move(failure), std::move(save));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, TaskColumnFormDialog::dialogKey);
    // A dialog closed without an answer counts as false, the same as an answer of false.
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_task_column_form_dialog.cpp"
