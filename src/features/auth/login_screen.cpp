/*
 * Runs the sign-in form on top of a shared session object. User actions start asynchronous calls,
 * whose results come back as changes of that session or of two local flags, and render() turns
 * both into widget state. The form has to be built before the first render(), which uses its
 * widgets without null checks. Password login, browser login and the restore retry all refuse to
 * start while isBusy() holds. The Google section is absent at first and is inserted once the
 * loaded configuration enables it.
 */
#include "features/auth/login_screen.h"

#include "core/api/cached_secure_storage.h"
#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/desktop_browser_login.h"
#include "core/auth/google_auth_bridge.h"
#include "core/auth/google_auth_config.h"
#include "core/auth/google_sign_in_service.h"
#include "core/state/provider_scope.h"
#include "core/utils/after_next_frame.h"
#include "core/widgets/fields/email_typo_hint.h"
#include "core/widgets/foundation/tab_chain.h"
#include "features/auth/auth_form_parts.h"
#include "features/auth/browser_sign_in.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_forgot_password_link.h"
#include "features/auth/widgets/auth_signup_cta.h"
#include "features/auth/widgets/auth_text_field.h"
#include "features/auth/widgets/gold_gradient_button.h"
#include "features/auth/widgets/google_sign_in_login_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Both lines have stretch 1 and the word has none, so the lines share the spare width equally and
// the word stays centred.
QWidget* orDivider()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* word = new QLabel(QStringLiteral("ou"));
    word->setProperty("textRole", QStringLiteral("muted"));
    layout->addWidget(authDivider(), 1);
    layout->addWidget(word);
    layout->addWidget(authDivider(), 1);
    return row;
}

} // namespace

LoginScreen::LoginScreen(QWidget* parent)
    : QWidget(parent)
    , m_auth(readProvider(authProvider))
    , m_session(&m_auth)
    , m_googleBridge(std::make_unique<GoogleAuthBridge>(m_auth, readProvider(googleSignInServiceProvider)))
{
    setAuthPage(this, buildForm(), 208, 420);
    connect(&m_auth, &AuthNotifier::changed, this, &LoginScreen::render);
    render();
    // The user comes to type: the e-mail has the focus once the page shows.
    m_email->edit()->setFocus(Qt::OtherFocusReason);
    whileAlive(this, readProvider(secureStorageProvider).keepsKeysBetweenRuns(), [this](bool kept) {
        if (!kept)
            showSessionNotKept();
    });
    // After the first frame: the page shows at once and the Google button appears when the service has it.
    afterNextFrame(this, [this] { loadGoogleConfig(); });
}

LoginScreen::~LoginScreen()
{
    // Cancels only an attempt of this page that is still running: the flag drops when the sign-in
    // reports its end, and the QPointer is null if the login object went first.
    if (m_browserBusy && m_browserLogin)
        m_browserLogin->cancel();
    m_googleBridge->dispose();
}

QWidget* LoginScreen::buildForm()
{
    auto* form = new QWidget;
    auto* column = authColumn(form);
    // Kept because render() and showSessionNotKept() insert into this column later.
    m_formColumn = column;
    column->addWidget(authTitle(QStringLiteral("Informe seus dados de acesso")));

    m_errorBanner = new AuthErrorBanner;
    // Starts with no height; render() switches it between 0 and 16, and showSessionNotKept() uses
    // it to find its insertion point.
    m_errorGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_errorGap);
    column->addWidget(m_errorBanner);

    m_restoreBanner = new AuthErrorBanner;
    m_retryRestore = new AuthTextLink(QStringLiteral("Tentar novamente"), AuthTextLink::Tone::primary);
    column->addWidget(m_restoreBanner);
    column->addWidget(m_retryRestore, 0, Qt::AlignRight);
    connect(m_retryRestore, &QAbstractButton::clicked, this, &LoginScreen::retryRestore);
    column->addSpacing(24);

    m_email = new AuthTextField(QStringLiteral("E-mail"), AuthIconKind::email);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    // A validator returns the text to show, or an empty string when the field passes. The e-mail
    // is trimmed here as in submit(), so one made of spaces counts as missing, while a password of
    // spaces is accepted as typed.
    m_email->setValidator(
        [](const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("Informe o e-mail") : QString(); });
    column->addWidget(new EmailTypoHint(m_email->edit(), m_email));
    column->addSpacing(8);

    m_password = new AuthTextField(QStringLiteral("Senha"), AuthIconKind::lock);
    m_password->makePasswordField();
    m_password->setValidator(
        [](const QString& text) { return text.isEmpty() ? QStringLiteral("Informe a senha") : QString(); });
    column->addWidget(m_password);
    // Typing in either field asks the session to drop its error, so a message about the last
    // attempt does not stay beside corrected input.
    for (AuthTextField* field : { m_email, m_password })
        connect(field, &AuthTextField::textEdited, &m_auth, &AuthNotifier::clearError);
    // Submitting the e-mail only moves the focus on; submitting the password starts the login. The
    // empty qOverload picks the setFocus() without arguments, since the bare name is ambiguous.
    connect(m_email, &AuthTextField::submitted, m_password->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_password, &AuthTextField::submitted, this, &LoginScreen::submit);

    m_submit = new GoldGradientButton(QStringLiteral("Entrar"));
    connect(m_submit, &QAbstractButton::clicked, this, &LoginScreen::submit);
    column->addSpacing(24);
    column->addWidget(m_submit);

    m_forgot = new AuthForgotPasswordLink;
    connect(m_forgot, &QAbstractButton::clicked, this,
        [this] { Q_EMIT navigationRequested(QStringLiteral("/recuperar-senha")); });
    column->addSpacing(8);
    column->addWidget(m_forgot, 0, Qt::AlignRight);

    m_signup = new AuthSignupCta;
    connect(
        m_signup, &AuthSignupCta::pressed, this, [this] { Q_EMIT navigationRequested(QStringLiteral("/cadastro")); });
    column->addWidget(m_signup);
    return form;
}

QWidget* LoginScreen::buildGoogleSection()
{
    auto* section = new QWidget;
    auto* column = authColumn(section);
    column->addSpacing(20);
    column->addWidget(orDivider());
    column->addSpacing(16);
    m_google = new GoogleSignInLoginButton;
    connect(m_google, &QAbstractButton::clicked, this, &LoginScreen::startBrowserLogin);
    column->addWidget(m_google);
    return section;
}

bool LoginScreen::isBusy() const { return m_auth.isLoading() || m_browserBusy; }

// Derives the widget state afresh from the session and the flags, so it may be called repeatedly.
// Code that changes a local flag must call it itself, because only session changes arrive through
// the signal.
void LoginScreen::render()
{
    const bool busy = isBusy();
    m_errorBanner->showKeepingSpace(m_auth.error());
    // The gap above the banner comes and stays with the banner's space.
    const bool bannerHoldsSpace = !m_errorBanner->isHidden() || m_errorBanner->sizePolicy().retainSizeWhenHidden();
    // The test above uses isHidden(), which reports an explicit hide. isVisible() would be false
    // for the whole form during the first render(), as the page is not on screen yet.
    m_errorGap->changeSize(0, bannerHoldsSpace ? 16 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer does not tell its layout about changeSize(); without this the column could keep the
    // old gap.
    m_formColumn->invalidate();
    m_restoreBanner->setMessage(m_auth.restoreError());
    m_restoreBanner->setVisible(!m_auth.restoreError().isEmpty());
    m_retryRestore->setVisible(!m_auth.restoreError().isEmpty());
    m_retryRestore->setEnabled(!busy);
    // Only the session's own loading shows this button as busy; a browser attempt merely makes it
    // unavailable.
    m_submit->setBusy(m_auth.isLoading());
    m_submit->setAvailable(!busy);
    m_forgot->setEnabled(!busy);
    m_signup->button()->setEnabled(!busy);
    // Built at most once, as later renders find the pointer set; from then on only its visibility
    // follows the flag.
    if (m_googleEnabled && !m_googleSection) {
        // Made when the service turns Google sign-in on, which it tells after the first frame.
        m_googleSection = buildGoogleSection();
        // The position is looked up now because showSessionNotKept() may already have pushed the
        // sign-up block down by two items.
        m_formColumn->insertWidget(m_formColumn->indexOf(m_signup), m_googleSection);
        // Made after the rest of the form, it would be the last Tab stop; it is walked where it stands.
        chainTabOrder({ m_forgot, m_google });
    }
    if (m_googleSection) {
        m_googleSection->setVisible(m_googleEnabled);
        m_google->setBusy(m_browserBusy);
        m_google->setAvailable(!busy);
    }
}

void LoginScreen::submit()
{
    // The busy test comes first, so a press during a running call neither validates nor moves the
    // focus.
    if (isBusy() || !validateAndFocusFirstError({ m_email, m_password }))
        return;
    // The outcome shows through the session: its error in the banner, or the router leaving the page.
    whileAlive(
        this, m_auth.login(m_email->text().trimmed(), m_password->text()), [](bool) {},
        [this](std::exception_ptr error) { showFailure(error); });
}

void LoginScreen::startBrowserLogin()
{
    if (isBusy())
        return;
    m_browserLogin = &readProvider(desktopBrowserLoginProvider);
    // The flag goes up before the sign-in is launched, so isBusy() already refuses a second press.
    // The callback below is the one place that lowers it.
    m_browserBusy = true;
    render();
    runBrowserSignIn(this, *m_browserLogin, m_auth, QStringLiteral("/login"), [this] {
        m_browserBusy = false;
        render();
    });
}

void LoginScreen::loadGoogleConfig()
{
    // The fetch lambda captures the session and not the page, so it does not depend on the page
    // still existing.
    AuthNotifier* auth = &m_auth;
    whileAlive(
        this, GoogleAuthConfig::load([auth] { return auth->fetchGoogleConfig(); }),
        [this](GoogleAuthConfig config) {
            m_googleEnabled = config.enabled;
            // The bridge gets its client id before render() brings the button up.
            if (config.enabled)
                m_googleBridge->initialize(config.clientId);
            render();
        },
        [this](std::exception_ptr) {
            // A failed load counts as Google sign-in being off: no message appears and the
            // password form stays usable.
            m_googleEnabled = false;
            render();
        });
}

// In the banner, like the session's own errors. The session may only be gone while the program ends.
void LoginScreen::showFailure(std::exception_ptr error)
{
    if (m_session)
        m_session->setLoginError(messageFromError(error)); // notifies: the page renders it
}

// The token is never written in the clear, so without a keychain every start asks for the password again:
// better said here than found out.
void LoginScreen::showSessionNotKept()
{
    QLabel* note = authNote(QStringLiteral("Este computador não tem um cofre de senhas: você precisará entrar a cada "
                                           "vez que abrir o programa."));
    // Both inserts go in front of the gap. If the gap is at index 1, the spacing takes 1, the note
    // takes 2 and the gap moves to 3, so the note stays above the error banner.
    const int at = m_formColumn->indexOf(m_errorGap);
    m_formColumn->insertSpacing(at, 16);
    m_formColumn->insertWidget(at + 1, note);
    note->show();
}

void LoginScreen::retryRestore()
{
    if (isBusy())
        return;
    // Success needs no step here, as the page reads the restore state from the session; a thrown
    // error takes the same way as a failed login.
    whileAlive(
        this, m_auth.retryRestore(), [] {}, [this](std::exception_ptr error) { showFailure(error); });
}

} // namespace oravela

#include "moc_login_screen.cpp"
