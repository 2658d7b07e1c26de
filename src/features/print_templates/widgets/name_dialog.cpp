/*
 * Shows a small form for one name and reports how it ended through a coroutine. The confirm button
 * and the Return key both reach confirm(), which trims the text and hands a save task to the
 * SaveAction. askName() creates the dialog, takes its lost-answer flag, runs it and passes the
 * resulting end on to its caller.
 */
#include "features/print_templates/widgets/name_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

NameDialog::NameDialog(
    QWidget* context, const QString& title, const QString& confirmLabel, FailureWording failureWording, Save save)
    : AppFormDialog(context, title)
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("nameDialog"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("nameField"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome"), m_name));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* ok = makeFilledButton(confirmLabel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &NameDialog::confirm);
    connect(m_name, &QLineEdit::returnPressed, this, &NameDialog::confirm);
    setActions({ cancel, ok });
    m_saveAction = new SaveAction(this, ok, title);
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(std::move(failureWording));
    m_saveAction->lockWhileSaving({ cancel, m_name });
    // The zero timer puts the focus request off until control is back in the event loop. With
    // m_name as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

std::shared_ptr<const bool> NameDialog::answerLost() const { return m_saveAction->answerLost(); }

void NameDialog::confirm()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return;
    // The lambda holds copies of the callback and the name, so later typing cannot change what is
    // sent and m_save stays usable for another try.
    m_saveAction->run([save = m_save, name] { return save(name); });
}

QCoro::Task<FormDialogEnd> askName(QWidget* context, QString title, QString confirmLabel,
    NameDialog::FailureWording failureWording, NameDialog::Save save)
{
    auto* dialog = new NameDialog(context, title, confirmLabel, std::move(failureWording), std::move(save));
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> asking = runFormDialog(dialog, NameDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(asking);
    co_return end;
}

} // namespace oravela

#include "moc_name_dialog.cpp"
