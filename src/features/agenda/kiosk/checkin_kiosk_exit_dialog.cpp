/*
 * Asks for the signed-in staff member's password and tells the awaiting caller whether the kiosk
 * may be left. The e-mail is read once, when the dialog is built. The button and Enter both lead
 * to submit(), which hands e-mail and password to a sign-in request run by the save action; a
 * refused password comes back as a plain failure with its own text.
 */
#include "features/agenda/kiosk/checkin_kiosk_exit_dialog.h"

#include "core/api/auth/auth_api.h"
#include "core/api/request_failure.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// A sign-in with the staff member's own e-mail and the typed password; its answer is not kept, so the
// session in use stays the one that opened the kiosk.
QCoro::Task<> checkinKioskVerifyPassword(QString email, QString password)
{
    const AuthApi& auth = readProvider(authApiProvider);
    try {
        auto check = auth.login(email, password);
        const QJsonObject answer = co_await std::move(check);
        Q_UNUSED(answer);
    } catch (const RequestFailure& failure) {
        // Both statuses are read as a refused password and get the short text; any other failure
        // passes unchanged to whoever awaits the check.
        if (failure.status() == 401 || failure.status() == 422)
            throw PlainFailure(QStringLiteral("Senha incorreta."));
        throw;
    }
}

// Empty when no user is signed in, and submit() then sends nothing.
QString checkinKioskStaffEmail()
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    return user ? readText(*user, u"email") : QString();
}

} // namespace

CheckinKioskExitDialog::CheckinKioskExitDialog(QWidget* context)
    : AppFormDialog(context, QStringLiteral("Sair do totem"), Sizing { .requestedWidth = 440, .heightFraction = 0.5 })
    , m_email(checkinKioskStaffEmail())
{
    setObjectName(QStringLiteral("checkinKioskExitDialog"));
    auto* note = new QLabel(QStringLiteral("Para voltar ao sistema, digite a senha de ") + m_email + u'.', this);
    // The e-mail is data joined into the text, so the label must not read it as markup.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    fields()->addFullWidthField(note);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setObjectName(QStringLiteral("kiosk-staff-password"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Senha"), m_password, this));

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_leave = makeFilledButton(QStringLiteral("Sair do totem"), this);
    connect(m_leave, &QPushButton::clicked, this, &CheckinKioskExitDialog::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &CheckinKioskExitDialog::submit);
    setActions({ cancel, m_leave });
    m_save = new SaveAction(this, m_leave, QStringLiteral("Não foi possível sair do totem"));
    m_save->lockWhileSaving({ cancel, m_password });
}

void CheckinKioskExitDialog::submit()
{
    // Without a known staff e-mail nothing could be checked: staying is the safe answer.
    if (m_email.isEmpty() || m_password->text().isEmpty())
        return;
    // Both values are copied into the lambda and taken by value by the coroutine, so the check
    // does not read the dialog's fields during the wait.
    m_save->run(
        [email = m_email, password = m_password->text()] { return checkinKioskVerifyPassword(email, password); });
}

QCoro::Task<bool> showCheckinKioskExitDialog(QPointer<QWidget> context)
{
    if (!context)
        co_return false;
    auto* dialog = new CheckinKioskExitDialog(context);
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, CheckinKioskExitDialog::dialogKey);
    // No answer at all counts as false, like the cancel button: only an explicit true lets the
    // caller leave the kiosk.
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_checkin_kiosk_exit_dialog.cpp"
