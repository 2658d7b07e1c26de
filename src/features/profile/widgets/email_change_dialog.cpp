/*
 * Lets the user replace the login address: the dialog checks the typed text, hands a changed
 * address to the caller's `Save`, and `showEmailChangeDialog` turns the way it closed into an
 * `EmailChangeEnd`. A `SaveAction` carries the saving state, the failure wording and the flag for
 * a lost answer.
 */
#include "features/profile/widgets/email_change_dialog.h"

#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "features/profile/models/profile_rules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

// The field is filled from `m_current`, not from the moved-from parameter, which works because
// `m_current` is declared before `m_email`.
EmailChangeDialog::EmailChangeDialog(QWidget* context, QString current, Save save)
    : AppFormDialog(context, QStringLiteral("Alterar e-mail de acesso"), Sizing { .requestedWidth = 440 })
    , m_current(std::move(current))
    , m_save(std::move(save))
    , m_email(new QLineEdit(m_current))
{
    setObjectName(QStringLiteral("emailChangeDialog"));
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("A partir de agora você entra no sistema com este endereço. A senha continua a mesma."), this));
    m_email->setObjectName(QStringLiteral("newEmail"));
    m_frame = new AppFieldFrame(QStringLiteral("Novo e-mail"), m_email);
    fields()->addFullWidthField(m_frame);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* ok = makeFilledButton(QStringLiteral("Salvar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &EmailChangeDialog::submit);
    connect(m_email, &QLineEdit::returnPressed, this, &EmailChangeDialog::submit);
    setActions({ cancel, ok });
    m_saveAction = new SaveAction(this, ok, QStringLiteral("Não foi possível salvar"));
    m_saveAction->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(error, QStringLiteral("Não foi possível salvar.")); });
    m_saveAction->lockWhileSaving({ cancel, m_email });
    // Focus is asked for once control is back in the event loop; with the field as context, the
    // call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_email, [field = m_email] { field->setFocus(Qt::OtherFocusReason); });
}

void EmailChangeDialog::submit()
{
    // Return in the field and the button both lead here, so a second trigger during a save is
    // ignored.
    if (m_saveAction->isSaving())
        return;
    const QString typed = m_email->text().trimmed();
    switch (emailChangeOf(m_current, typed)) {
    case EmailChange::invalid:
        m_frame->setErrorText(QStringLiteral("Informe um e-mail válido."));
        return;
    case EmailChange::unchanged:
        // Closes just as Cancel does, so the caller gets no saved address for an unchanged one.
        reject();
        return;
    case EmailChange::send:
        break;
    }
    m_frame->setErrorText(QString());
    m_saveAction->run([save = m_save, typed] { return save(typed); }, typed);
}

std::shared_ptr<const bool> EmailChangeDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<EmailChangeEnd> showEmailChangeDialog(QWidget* context, QString current, EmailChangeDialog::Save save)
{
    auto* dialog = new EmailChangeDialog(context, std::move(current), std::move(save));
    // Taken before the wait, so the shared flag can still be read if the dialog is gone
    // afterwards.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    auto running = runAppDialog(dialog, EmailChangeDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // An answer that is not a string counts as nothing saved.
    if (!answer || answer->typeId() != QMetaType::QString)
        co_return EmailChangeEnd { std::nullopt, *lost };
    co_return EmailChangeEnd { answer->toString(), false };
}

} // namespace oravela

#include "moc_email_change_dialog.cpp"
