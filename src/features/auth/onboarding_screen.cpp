/*
 * Shows the clinic name for confirmation, completes the onboarding through the shared
 * AuthNotifier, and offers a logout. Both actions set a flag, call render, and clear the flag in
 * their answer handlers, where render runs again. render also runs on each change the notifier
 * reports, so it reads all it shows from the members and the notifier. Leaving the page is only
 * signalled, to the landing path after a completed setup or to the login page after a logout.
 */
#include "features/auth/onboarding_screen.h"

#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/session_landing.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/time_zone_text.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_text_field.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/gold_gradient_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Gives an empty string with no user, and also when the key is absent or holds something other
// than a string.
QString userText(const std::optional<QJsonObject>& user, QStringView key)
{
    return user ? user->value(key).toString() : QString();
}

} // namespace

OnboardingScreen::OnboardingScreen(QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
{
    // buildForm sets the widget pointers that the lines below and render use without a null check,
    // so it has to run first.
    setAuthPage(this, buildForm(), 140, 480);
    const std::optional<QJsonObject>& user = m_auth.user();
    // The name is filled in once here and left out of render: a later change in the notifier would
    // otherwise overwrite what the user has typed.
    m_clinicName->setText(user ? user->value(u"tenant").toObject().value(u"name").toString() : QString());
    connect(&m_auth, &AuthNotifier::changed, this, &OnboardingScreen::render);
    render();
}

OnboardingScreen::~OnboardingScreen() = default;

QWidget* OnboardingScreen::buildForm()
{
    auto* form = new QWidget;
    auto* column = authColumn(form);
    m_title = authTitle(QString());
    column->addWidget(m_title);
    column->addSpacing(8);
    column->addWidget(authLine(QStringLiteral("Confirme os dados da clínica para começar a usar o Oravela.")));
    m_banner = new AuthErrorBanner;
    column->addSpacing(16);
    column->addWidget(m_banner);
    column->addSpacing(16);

    m_clinicName = new AuthTextField(QStringLiteral("Nome da clínica"), AuthIconKind::hospital);
    // An empty string from a validator means the text is accepted; a name made only of spaces
    // counts as missing.
    m_clinicName->setValidator([](const QString& text) {
        return text.trimmed().isEmpty() ? QStringLiteral("Informe o nome da clínica") : QString();
    });
    connect(m_clinicName, &AuthTextField::submitted, this, &OnboardingScreen::submit);
    connect(m_clinicName, &AuthTextField::textEdited, this, [this] { m_writes.renew(); });
    column->addWidget(m_clinicName);
    column->addSpacing(8);
    // The zone text is made once, for the clinic clock's moment at build time, and is not
    // refreshed while the page stays open.
    const QString zone = timeZoneText(QStringLiteral("America/Sao_Paulo"), readProvider(clinicClockProvider).now());
    column->addWidget(authNote(QStringLiteral("Fuso horário padrão: ") + zone));

    m_submit = new GoldGradientButton(QStringLiteral("Começar a usar"));
    connect(m_submit, &QAbstractButton::clicked, this, &OnboardingScreen::submit);
    column->addSpacing(24);
    column->addWidget(m_submit);

    m_logout = new AuthTextLink(QStringLiteral("Sair"), AuthTextLink::Tone::muted);
    m_logout->setIcon(AuthIcons::icon(AuthIconKind::logout, appColors().inkMuted, 18));
    m_logout->setIconSize(QSize(18, 18));
    connect(m_logout, &QAbstractButton::clicked, this, &OnboardingScreen::logout);
    column->addSpacing(8);
    column->addWidget(m_logout, 0, Qt::AlignHCenter);
    return form;
}

void OnboardingScreen::render()
{
    m_title->setText(QStringLiteral("Bem-vindo, ") + userText(m_auth.user(), u"name") + QStringLiteral("!"));
    m_banner->setMessage(m_error);
    m_banner->setVisible(!m_error.isEmpty());
    m_submit->setBusy(m_busy);
    m_submit->setAvailable(!m_loggingOut);
    m_logout->setEnabled(!m_busy && !m_loggingOut);
}

// Reached from the button and from the field's own submitted signal. The second does not pass
// through the button's state, so the flags are checked here again.
void OnboardingScreen::submit()
{
    if (m_busy || m_loggingOut || !validateAndFocusFirstError({ m_clinicName }))
        return;
    m_busy = true;
    m_error.clear();
    render();
    QCoro::Task<bool> completing = [&] {
        // The guard lives until the lambda returns, so it covers the start of the call and not the
        // wait for its answer. Starting the task outside this scope would start it without the
        // page's write action.
        const WriteActionGuard keys(m_writes);
        return m_auth.completeOnboarding(m_clinicName->text().trimmed());
    }();
    whileAlive(
        this, std::move(completing),
        [this](bool completed) {
            m_busy = false;
            // A refusal comes back as false with its text in the notifier, while a thrown error
            // brings its own text in the handler below. Both end in m_error, the only text the
            // banner shows.
            if (!completed)
                m_error = m_auth.error();
            render();
            if (!completed)
                return;
            // Renewed only after success: after a failure the action stays, and a second press
            // with the same name goes out under it.
            m_writes.renew();
            Q_EMIT navigationRequested(sessionLandingPath(m_auth.user()));
        },
        [this](std::exception_ptr error) {
            m_busy = false;
            m_error = messageFromError(error);
            render();
        });
}

void OnboardingScreen::logout()
{
    if (m_busy || m_loggingOut)
        return;
    // The page holds still until the logout ends, without the spinner of a submit that is not running.
    m_loggingOut = true;
    render();
    whileAlive(
        this, m_auth.logout(),
        [this] {
            m_loggingOut = false;
            render();
            Q_EMIT navigationRequested(QStringLiteral("/login"));
        },
        [this](std::exception_ptr error) {
            m_loggingOut = false;
            m_error = messageFromError(error);
            render();
        });
}

} // namespace oravela

#include "moc_onboarding_screen.cpp"
