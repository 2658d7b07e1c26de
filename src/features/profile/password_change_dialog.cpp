/*
 * Sends a password change, or instead a reset link to the e-mail the dialog was given. Both
 * coroutines take the same path: lock the dialog through setSaving(), start the request while its
 * write key is held, wait outside that scope, then either close with a notice or unlock and report
 * the failure. The QPointer taken before the wait tells whether the dialog outlived it, so it is
 * tested before a member is touched again.
 */
#include "features/profile/password_change_dialog.h"

#include "core/api/auth/auth_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/notices/app_notice.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace oravela {

PasswordChangeDialog::PasswordChangeDialog(QWidget* context, std::optional<QString> email)
    : AppFormDialog(context, QStringLiteral("Alterar senha"), Sizing { .requestedWidth = 440 })
    , m_email(std::move(email))
{
    setObjectName(QStringLiteral("passwordChangeDialog"));
    m_current = addPasswordField(QStringLiteral("Senha atual"), "currentPassword");
    m_forgot = makeTextButton(QStringLiteral("Esqueci a senha atual"));
    // At the start of its row, not stretched across it.
    auto* forgotRow = new QWidget;
    auto* forgotLine = new QHBoxLayout(forgotRow);
    forgotLine->setContentsMargins(0, 0, 0, 0);
    forgotLine->addWidget(m_forgot);
    forgotLine->addStretch(1);
    fields()->addFullWidthField(forgotRow);
    m_new = addPasswordField(QStringLiteral("Nova senha"), "newPassword");
    m_confirmation = addPasswordField(QStringLiteral("Confirmar nova senha"), "passwordConfirmation");
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_submit = makeFilledButton(QStringLiteral("Alterar senha"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // save() starts running at the call and goes on after the click handler has returned, so the
    // returned task can be dropped here. The same holds for forgot().
    connect(m_submit, &QPushButton::clicked, this, [this] { save(); });
    connect(m_forgot, &QPushButton::clicked, this, [this] { forgot(); });
    setActions({ m_cancel, m_submit });
    // Left midway, the change would still happen with nothing said about it.
    setLeaveGuard([this] { return !m_saving; }, {});
}

QLineEdit* PasswordChangeDialog::addPasswordField(const QString& label, const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    fields()->addFullWidthField(new AppFieldFrame(label, edit));
    return edit;
}

// m_saving stops a second save(), holds the leave guard shut and goes together with the disabled
// controls. A failure path that skipped setSaving(false) would leave a dialog that can be neither
// used nor left.
void PasswordChangeDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_submit->setText(saving ? QStringLiteral("Salvando…") : QStringLiteral("Alterar senha"));
    // What is typed while a request travels would not be the password it sends.
    const QList<QWidget*> controls { m_submit, m_cancel, m_forgot, m_current, m_new, m_confirmation };
    for (QWidget* control : controls)
        control->setEnabled(!saving);
}

QCoro::Task<> PasswordChangeDialog::save()
{
    if (m_saving)
        co_return;
    // The texts are compared exactly, without trimming, so a trailing space in one of them counts
    // as a mismatch. Nothing has been locked yet, so returning needs no clean-up.
    if (m_new->text() != m_confirmation->text()) {
        AppNotice::error(this, QStringLiteral("A confirmação não corresponde à nova senha."));
        co_return;
    }
    const QPointer<PasswordChangeDialog> self(this);
    setSaving(true);
    const QString current = m_current->text();
    const QString password = m_new->text();
    const QString confirmation = m_confirmation->text();
    // The three texts together identify the attempt. begin() and failed() must get the same list;
    // changing any of the fields before the next try makes it another attempt.
    const QStringList attempt { current, password, confirmation };
    try {
        // The optional lets the task outlive the block: the guard is there while the request is
        // created and is gone before the wait, during which other code runs on this thread.
        std::optional<QCoro::Task<>> sent;
        {
            const WriteActionGuard keys(m_changes.begin(attempt));
            sent.emplace(readProvider(profileApiProvider).updatePassword(current, password, confirmation));
        }
        co_await std::move(*sent);
        if (!self)
            co_return;
        // Taken before closing, so that the notice hangs on the widget behind the dialog and not
        // on the dialog that is going away.
        QWidget* context = parentWidget();
        closeWith(true);
        AppNotice::success(context, QStringLiteral("Senha alterada."));
    } catch (...) {
        if (!self)
            co_return;
        // The attempt goes back with its error before the controls unlock, so m_changes knows how
        // it ended by the time the user can press the button again.
        m_changes.failed(attempt, std::current_exception());
        setSaving(false);
        AppNotice::error(
            this, writeFailureText(std::current_exception(), QStringLiteral("Não foi possível alterar a senha.")));
    }
}

QCoro::Task<> PasswordChangeDialog::forgot()
{
    // Works on the e-mail given at construction and reads none of the password fields. No e-mail
    // and a blank one end in the same notice, before anything is locked or sent.
    const QString email = m_email.value_or(QString()).trimmed();
    if (email.isEmpty()) {
        AppNotice::error(this, QStringLiteral("Não encontrei o e-mail do seu acesso."));
        co_return;
    }
    const QPointer<PasswordChangeDialog> self(this);
    setSaving(true);
    try {
        std::optional<QCoro::Task<QJsonObject>> sent;
        {
            const WriteActionGuard keys(m_links.begin(email));
            sent.emplace(readProvider(authApiProvider).forgotPassword(email));
        }
        co_await std::move(*sent);
        if (!self)
            co_return;
        QWidget* context = parentWidget();
        // Closes with true just as save() does, so the dialog's result does not tell a changed
        // password from a sent link.
        closeWith(true);
        AppNotice::success(context, QStringLiteral("Enviei o link para criar uma senha nova em ") + email + u'.');
    } catch (...) {
        if (!self)
            co_return;
        m_links.failed(email, std::current_exception());
        setSaving(false);
        AppNotice::error(this,
            refusedOrUnconfirmed(std::current_exception(), QStringLiteral("Não foi possível enviar o link agora.")));
    }
}

QCoro::Task<> showPasswordChangeDialog(QWidget* context, std::optional<QString> email)
{
    auto* dialog = new PasswordChangeDialog(context, std::move(email));
    auto running = runAppDialog(dialog, PasswordChangeDialog::dialogKey);
    co_await std::move(running);
}

} // namespace oravela

#include "moc_password_change_dialog.cpp"
