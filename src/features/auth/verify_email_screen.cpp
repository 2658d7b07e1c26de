/*
 * Confirms an e-mail address with the token from a link and shows one of three views: waiting,
 * confirmed or failed. The constructor builds all three and then starts the request. Answers only
 * change flags and the error text, and render() turns that state into what is visible. From the
 * failed view the user can ask for another link, and that request reports through the same flags.
 */
#include "features/auth/verify_email_screen.h"

#include "core/api/auth/auth_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_icons.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/gold_gradient_button.h"
#include "features/auth/widgets/spinner_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

VerifyEmailScreen::VerifyEmailScreen(QString token, QString email, QWidget* parent)
    : QWidget(parent)
    , m_token(std::move(token))
    , m_email(std::move(email))
{
    // The views come before verify(), which calls render() at once, even for an incomplete link;
    // render() uses all three views and the banner, text and button made in buildFailed().
    m_verifyingView = buildVerifying();
    m_verifiedView = buildVerified();
    m_failedView = buildFailed();
    setAuthPage(this, authViews({ m_verifyingView, m_verifiedView, m_failedView }));
    verify();
}

VerifyEmailScreen::~VerifyEmailScreen() = default;

QWidget* VerifyEmailScreen::buildVerifying()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    column->addWidget(new SpinnerView(36), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(authLine(QStringLiteral("Verificando seu e-mail…")));
    return view;
}

QWidget* VerifyEmailScreen::buildVerified()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("verifiedMark"));
    icon->setPixmap(AuthIcons::icon(AuthIconKind::emailRead, appColors().sage600, 48).pixmap(48, 48));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(authTitle(QStringLiteral("E-mail verificado")));
    column->addSpacing(8);
    column->addWidget(authLine(m_email + QStringLiteral(" foi confirmado. Você já pode entrar.")));
    auto* toLogin = new GoldGradientButton(QStringLiteral("Ir para login"));
    connect(toLogin, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    column->addSpacing(24);
    column->addWidget(toLogin);
    return view;
}

QWidget* VerifyEmailScreen::buildFailed()
{
    auto* view = new QWidget;
    auto* column = authColumn(view);
    column->addWidget(authTitle(QStringLiteral("Verificação de e-mail")));
    m_banner = new AuthErrorBanner;
    column->addSpacing(16);
    column->addWidget(m_banner);
    column->addSpacing(16);
    // The sentence is composed once with the address; render() later only shows or hides it.
    m_resentText = authLine(
        QStringLiteral("Enviamos um novo link para ") + m_email + QStringLiteral(". Confira sua caixa de entrada."));
    column->addWidget(m_resentText);
    m_resend = new GoldGradientButton(QStringLiteral("Reenviar e-mail de verificação"));
    connect(m_resend, &QAbstractButton::clicked, this, &VerifyEmailScreen::resend);
    column->addWidget(m_resend);
    auto* login = new AuthTextLink(QStringLiteral("Entrar"), AuthTextLink::Tone::primary);
    connect(login, &QAbstractButton::clicked, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/login")); });
    column->addSpacing(8);
    column->addWidget(authQuestionRow(QStringLiteral("Já verificou?"), login));
    return view;
}

// Exactly one view is visible: m_verifying hides the other two, and once it is false m_verified
// chooses between them. Every change of a flag has to be followed by this call to reach the
// screen.
void VerifyEmailScreen::render()
{
    m_verifyingView->setVisible(m_verifying);
    m_verifiedView->setVisible(!m_verifying && m_verified);
    m_failedView->setVisible(!m_verifying && !m_verified);
    m_banner->setMessage(m_error.isEmpty() ? QStringLiteral("Não foi possível verificar.") : m_error);
    m_resentText->setVisible(m_resent);
    // The button gives way to the confirmation text. Nothing sets m_resent back to false, so one
    // successful resend is the last for this screen.
    m_resend->setVisible(!m_resent);
    m_resend->setBusy(m_resending);
    m_resend->setAvailable(!m_email.isEmpty());
}

void VerifyEmailScreen::verify()
{
    // Both parts are needed, so an incomplete link goes to the failed view without a request. If
    // only the token is missing, the resend button still works, because it needs just the address.
    if (m_token.isEmpty() || m_email.isEmpty()) {
        m_verifying = false;
        m_error = QStringLiteral("Link de verificação incompleto. Abra o link mais recente que enviamos por e-mail.");
        render();
        return;
    }
    render();
    whileAlive(
        this, readProvider(authApiProvider).verifyEmail(m_email, m_token),
        [this](QJsonObject) {
            m_verifying = false;
            m_verified = true;
            render();
        },
        [this](std::exception_ptr error) {
            // m_verified is still false here, so render() moves from the waiting view to the
            // failed one.
            m_verifying = false;
            // The address may be confirmed already: a lost answer is not told as a refusal.
            m_error = isOutcomeUnknown(error)
                ? unconfirmedSaveText(error)
                : authFailureText(
                    error, QStringLiteral("Não foi possível verificar o e-mail. O link pode ter expirado."));
            render();
        });
}

void VerifyEmailScreen::resend()
{
    // Ignores a press while a request is running, after one has succeeded, or when there is no
    // address to send to.
    if (m_resending || m_resent || m_email.isEmpty())
        return;
    m_resending = true;
    render();
    // The lambda runs at once and its guard ends when it returns the task, so the guard covers the
    // making of the call and not the wait for its answer.
    QCoro::Task<QJsonObject> sending = [this] {
        const WriteActionGuard keys(m_resendWrites);
        return readProvider(authApiProvider).resendVerificationEmail(m_email);
    }();
    whileAlive(
        this, std::move(sending),
        [this](QJsonObject) {
            m_resending = false;
            m_resent = true;
            m_resendWrites.renew();
            render();
        },
        [this](std::exception_ptr error) {
            m_resending = false;
            // A lost answer may have sent the e-mail: said as unknown, and the next press keeps the key.
            if (!isOutcomeUnknown(error))
                m_resendWrites.renew();
            // Replaces the verification error in the same banner. m_resent stays false, so the
            // button remains for another try.
            m_error = refusedOrUnconfirmed(error, QStringLiteral("Não foi possível reenviar. Tente novamente."));
            render();
        });
}

} // namespace oravela

#include "moc_verify_email_screen.cpp"
