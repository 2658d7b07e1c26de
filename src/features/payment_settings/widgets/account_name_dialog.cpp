/*
 * Renames one payment account through a one-field form. The button and the Enter key lead to the
 * same save step, which either closes the dialog because there is nothing to write or hands the
 * request to SaveAction. The function at the end runs the dialog and reports how it ended, with
 * the help of a flag shared with SaveAction.
 */
#include "features/payment_settings/widgets/account_name_dialog.h"

#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

AccountNameDialog::AccountNameDialog(QWidget* context, QString accountId, const QString& label)
    : AppFormDialog(context, QStringLiteral("Renomear conta"), Sizing { .requestedWidth = 380 })
    , m_accountId(std::move(accountId))
    , m_storedName(label.trimmed())
    , m_name(new QLineEdit(label))
{
    setObjectName(QStringLiteral("accountNameDialog"));
    m_name->setObjectName(QStringLiteral("accountNameField"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome da conta"), m_name));
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* saveButton = makeFilledButton(QStringLiteral("Salvar"));
    saveButton->setObjectName(QStringLiteral("accountNameSave"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(saveButton, &QPushButton::clicked, this, &AccountNameDialog::save);
    connect(m_name, &QLineEdit::returnPressed, this, &AccountNameDialog::save);
    setActions({ cancel, saveButton });
    m_save = new SaveAction(this, saveButton, QStringLiteral("Erro"));
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->lockWhileSaving({ cancel, m_name });
    // The zero timer sets the focus from the event loop, after the constructor has returned. The
    // field is the timer's context, so nothing runs if it is gone by then.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}

void AccountNameDialog::save()
{
    // Enter can reach this as well as the button, so a second press during a save must not send
    // again.
    if (m_save->isSaving())
        return;
    const QString name = m_name->text().trimmed();
    // Emptied or left as it was: nothing to write.
    if (name.isEmpty() || name == m_storedName) {
        closeWith(false);
        return;
    }
    // The id and the trimmed name are copied into the action, so the request does not read the
    // field again.
    m_save->run([id = m_accountId, name]() -> QCoro::Task<> {
        const std::optional<QString> label = name;
        co_await readProvider(patientPaymentSettingsApiProvider).updatePatientPaymentAccount(id, label);
    });
}

std::shared_ptr<const bool> AccountNameDialog::answerLost() const { return m_save->answerLost(); }

QCoro::Task<FormDialogEnd> showAccountNameDialog(QWidget* context, QString accountId, QString label)
{
    auto* dialog = new AccountNameDialog(context, std::move(accountId), label);
    // Taken before the dialog runs: the shared pointer keeps the flag readable even if the dialog
    // is destroyed first.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, "account_name", lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_account_name_dialog.cpp"
