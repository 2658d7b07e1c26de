/*
 * Lets the user set a new password from a reset link and swaps the form for a confirmation once
 * the service accepts it. Both views are built up front, and render shows one of them according to
 * m_done, along with the error and busy state. submit validates, starts the reset and leaves the
 * outcome to two handlers that update the flags and call render. Once m_done is set nothing here
 * clears it, so the form does not return.
 */
#include "features/auth/reset_password_screen.h"

#include "core/api/auth/auth_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_text_field.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/gold_gradient_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

ResetPasswordScreen::ResetPasswordScreen(QString token, QString email, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
    , m_email(std::move(email))
{
    // buildForm reads m_email, already filled by the initialiser list; the email parameter has
    // been moved from by now. Both views must exist before render, which sets their visibility.
    m_formView = buildForm();
    m_doneView = buildDone();
    setAuthPage(this, authViews({ m_formView, m_doneView }));
    render();
}

ResetPasswordScreen::~ResetPasswordScreen() = default;

QWidget* ResetPasswordScreen::buildForm()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    m_banner = addAuthFormHeading(
        column, QStringLiteral("Nova senha"), QStringLiteral("Defina uma nova senha para ") + m_email);

    m_password = new AuthTextField(QStringLiteral("Nova senha"), AuthIconKind::lock);
    m_password->makePasswordField();
    m_password->setValidator(newPasswordError);
    m_confirmation = new AuthTextField(QStringLiteral("Confirmar senha"), AuthIconKind::lock);
    m_confirmation->makePasswordField();
    // The first password is read when the check runs, not when the validator is set, so the
    // comparison uses its text at that moment.
    m_confirmation->setValidator([this](const QString& text) { return confirmationError(text, m_password->text()); });
    for (AuthTextField* field : { m_password, m_confirmation })
        connect(field, &AuthTextField::textEdited, this, &ResetPasswordScreen::clearError);
    // Submitting the first field only moves on to the second, and submitting the second sends the
    // form. qOverload picks the setFocus without arguments, as QWidget also has one that takes a
    // focus reason.
    connect(m_password, &AuthTextField::submitted, m_confirmation->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_confirmation, &AuthTextField::submitted, this, &ResetPasswordScreen::submit);
    column->addWidget(m_password);
    column->addSpacing(8);
    column->addWidget(m_confirmation);

    m_submit = new GoldGradientButton(QStringLiteral("Redefinir senha"));
    connect(m_submit, &QAbstractButton::clicked, this, &ResetPasswordScreen::submit);
    m_login = addAuthFormEnd(column, m_submit, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    return view;
}

QWidget* ResetPasswordScreen::buildDone()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    column->addWidget(authTitle(QStringLiteral("Senha redefinida")));
    column->addSpacing(12);
    column->addWidget(authLine(QStringLiteral("Sua senha foi atualizada. Faça login com a nova senha.")));
    auto* toLogin = new GoldGradientButton(QStringLiteral("Ir para login"));
    connect(toLogin, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    column->addSpacing(24);
    column->addWidget(toLogin);
    return view;
}

void ResetPasswordScreen::render()
{
    m_formView->setVisible(!m_done);
    m_doneView->setVisible(m_done);
    m_banner->setMessage(m_error);
    m_banner->setVisible(!m_error.isEmpty());
    m_submit->setBusy(m_busy);
    m_login->setEnabled(!m_busy);
}

// Runs on each edit of either password; with no error showing it returns early, so ordinary typing
// does not redraw the page.
void ResetPasswordScreen::clearError()
{
    if (m_error.isEmpty())
        return;
    m_error.clear();
    render();
}

void ResetPasswordScreen::submit()
{
    if (m_busy || !validateAndFocusFirstError({ m_password, m_confirmation }))
        return;
    m_busy = true;
    m_error.clear();
    render();
    // The passwords are copied once, so the values sent, the key chosen for them and the record of
    // a failure all speak of the same pair, even if the fields are edited during the wait.
    const QStringList attempt { m_password->text(), m_confirmation->text() };
    QCoro::Task<QJsonObject> resetting = [&] {
        // begin gets the attempt so that the action can depend on what is sent. The guard lasts
        // until the lambda returns, so the request has to be started inside it.
        const WriteActionGuard keys(m_reset.begin(attempt));
        return readProvider(authApiProvider).resetPassword(m_email, attempt[0], attempt[1], m_token);
    }();
    whileAlive(
        this, std::move(resetting),
        [this](QJsonObject) {
            m_busy = false;
            m_done = true;
            render();
        },
        [this, attempt](std::exception_ptr error) {
            m_busy = false;
            // The failure is recorded against the captured attempt, not the fields' present text;
            // a later submit hands its own pair to begin, which can then tell a repeat from a
            // change.
            m_reset.failed(attempt, error);
            // The password may well be changed already: a lost answer is not told as a refusal.
            m_error = isOutcomeUnknown(error)
                ? unconfirmedSaveText(error)
                : authFailureText(error, QStringLiteral("Não foi possível redefinir a senha."));
            render();
        });
}

} // namespace oravela

#include "moc_reset_password_screen.cpp"
