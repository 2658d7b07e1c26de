// The login page as a user meets it: typing, pressing "Entrar", reading the banner, and the browser login.

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/memory_fallback_secure_store.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style_sheet.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/login_screen.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_text_link.h"
#include "features/auth/widgets/gold_gradient_button.h"
#include "features/auth/widgets/google_sign_in_login_button.h"

#include "cut_texts.h"
#include "keyboard_focus.h"
#include "screenshot.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The text the page gives a 401 whose body has no message. Three tests wait for it as the sign
// that the refused login has been answered.
const QString wrongCredentials = QStringLiteral("E-mail ou senha incorretos. Verifique os dados e tente novamente.");

// The cast is for isBusy(), which a plain button lacks. It gives null when the page has no such
// button or it is of another class, and callers use the result unchecked, so call it only with the
// login page on screen.
GoldGradientButton* entrar(QWidget* root) { return qobject_cast<GoldGradientButton*>(button(root, "Entrar")); }

// What the dashboard does at the end of a browser login: sends the browser to the callback.
int browserCallback(const QUrl& opened, const QString& token)
{
    const QUrlQuery query(opened);
    QUrl callback(QStringLiteral("http://127.0.0.1:%1/callback").arg(query.queryItemValue("desktop_port")));
    callback.setQuery(QStringLiteral("token=%1&state=%2&tenant=1").arg(token, query.queryItemValue("desktop_state")));
    // Declared before the reply, so it is destroyed after it: the manager is the reply's parent
    // and would otherwise delete it first, leaving the unique_ptr to delete it again.
    QNetworkAccessManager browser;
    std::unique_ptr<QNetworkReply> reply(browser.get(QNetworkRequest(callback)));
    // The result of the wait is not looked at. A reply that never came, or a refused connection,
    // has no status attribute, so toInt() gives 0 and the caller's comparison with 200 fails.
    waitUntil([&] { return reply->isFinished(); });
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

TEST_F(AuthScreenTest, EmptyFormShowsBothMessagesAndSendsNothing)
{
    auth();
    LoginScreen screen;
    showScreen(screen);
    click(&screen, "Entrar");
    EXPECT_EQ(field(&screen, "E-mail")->errorText(), "Informe o e-mail");
    EXPECT_EQ(field(&screen, "Senha")->errorText(), "Informe a senha");
    EXPECT_TRUE(service().requestsTo("POST", "/v1/auth/login").empty());
    // With both fields wrong the focus goes to the first of them, so the user can start correcting
    // from the top.
    EXPECT_EQ(QApplication::focusWidget(), field(&screen, "E-mail")->edit());
}

TEST_F(AuthScreenTest, LoginSendsTheTrimmedEmailAndLocksTheFormMeanwhile)
{
    AuthNotifier& session = auth();
    // The answer is held back for three seconds to leave a stretch between the request and its
    // answer in which the locked form can be looked at.
    service().on("POST", "/v1/auth/login",
        FakeAnswer::json(QJsonObject { { "token", "T1" }, { "user", sampleUser(1, 10) } }).after(3000ms));
    answerTenants(1);
    LoginScreen screen;
    showScreen(screen);
    type(field(&screen, "E-mail"), "  ana@clinica.dev ");
    type(field(&screen, "Senha"), " s3nh@ ");
    click(&screen, "Entrar");

    // The lock is checked from the moment the service has the request. Checking straight after the
    // click could look at the form before the login was under way.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/auth/login").empty(); }));
    EXPECT_TRUE(entrar(&screen)->isBusy());
    EXPECT_FALSE(button(&screen, "Esqueci minha senha")->isEnabled());
    EXPECT_FALSE(button(&screen, "Criar minha clínica")->isEnabled());
    // The password field stays enabled while the links are locked, so the Return below does get to
    // it and the form itself has to ignore the second submit.
    EXPECT_TRUE(field(&screen, "Senha")->edit()->isEnabled());
    QTest::keyClick(field(&screen, "Senha")->edit(), Qt::Key_Return); // a second submit does nothing

    ASSERT_TRUE(waitUntil([&] { return session.isAuthenticated(); }));
    // Counted only once the login is over, so a second request caused by the Return key would have
    // had time to arrive and would make this 2.
    const auto logins = service().requestsTo("POST", "/v1/auth/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].json().toObject(), (QJsonObject { { "email", "ana@clinica.dev" }, { "password", " s3nh@ " } }));
    EXPECT_FALSE(entrar(&screen)->isBusy());
}

TEST_F(AuthScreenTest, FailedLoginShowsItsTextUntilTheUserTypes)
{
    // A 401 without a message gets the page's own text for wrong credentials, a 422 shows the
    // message the service sent, and a 502 gets a general server text. All three run on the same
    // screen, so each round also relies on the banner of the one before having gone.
    const struct
    {
        const char* name;
        FakeAnswer answer;
        QString banner;
    } cases[] = {
        { "wrong password", FakeAnswer::json(QJsonObject {}, 401), wrongCredentials },
        { "service message", FakeAnswer::json(QJsonObject { { "message", "Conta bloqueada." } }, 422),
            "Conta bloqueada." },
        { "server down", FakeAnswer::json(QJsonObject {}, 502), "Erro no servidor. Tente novamente em instantes." },
    };
    auth();
    LoginScreen screen;
    showScreen(screen);
    type(field(&screen, "E-mail"), "ana@clinica.dev");
    type(field(&screen, "Senha"), "errada");
    settleLayouts();
    // The page stands centred: the e-mail is measured from the title above it.
    const QLabel* title = nullptr;
    // Keeps the last label with that text, or null when there is none. The assertion after the
    // loop has to stop the test then, because belowTitle uses the pointer unchecked.
    for (const QLabel* candidate : screen.findChildren<QLabel*>())
        title = candidate->text() == "Informe seus dados de acesso" ? candidate : title;
    ASSERT_NE(title, nullptr);
    const auto belowTitle
        = [&] { return field(&screen, "E-mail")->mapTo(&screen, QPoint()).y() - title->mapTo(&screen, QPoint()).y(); };
    // Measured before the first error, with the layout settled. This is the distance each round
    // compares with, so it must not be taken once a banner has been up.
    const int emailWithoutBanner = belowTitle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same route gets a new answer each round, so the earlier one is replaced instead of a
        // second being added beside it.
        service().replace("POST", "/v1/auth/login", c.answer);
        click(&screen, "Entrar");
        ASSERT_TRUE(waitUntil([&] { return shows(&screen, c.banner); }));
        EXPECT_TRUE(entrar(&screen)->isEnabled());
        settleLayouts();
        // Before an error the title stands 24 above the e-mail; the banner brings its 16 gap along.
        const QList<AuthErrorBanner*> banners = screen.findChildren<AuthErrorBanner*>();
        // Picked by its message, because findChildren returns every banner under the screen and
        // the height used below must be that of the one showing this error.
        const auto banner = *std::find_if(
            banners.begin(), banners.end(), [&](AuthErrorBanner* b) { return b->message() == c.banner; });
        // A banner 52 high must push the e-mail 52 + 16 = 68 further from the title than it was
        // without an error. A fixed height would not do, as a longer text may wrap.
        EXPECT_EQ(belowTitle(), emailWithoutBanner + banner->height() + 16);
        // Taken while the banner is still up, to be compared after typing has removed it.
        const int passwordAt = field(&screen, "Senha")->mapTo(&screen, QPoint()).y();
        type(field(&screen, "Senha"), "x");
        // Checked without waiting: the text has to be gone as soon as the key press has been
        // handled.
        EXPECT_FALSE(shows(&screen, c.banner));
        // The banner leaves its space: the next click lands where the user aimed.
        settleLayouts();
        EXPECT_EQ(field(&screen, "Senha")->mapTo(&screen, QPoint()).y(), passwordAt);
        // Spaces become underscores in the file name: "wrong password" gives
        // login_after_error_wrong_password.
        grabToPng(&screen, QStringLiteral("login_after_error_") + QString::fromLatin1(c.name).replace(u' ', u'_'));
    }
}

TEST_F(AuthScreenTest, BrowserLoginTakesOverTheSessionAndBringsTheWindowBack)
{
    service().replace("GET", "/v1/auth/google/config",
        FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "cliente.apps" } }));
    // The callback carries a token but no user, unlike the answer to a password login, so the
    // account must be ready at the service before the browser comes back.
    answerMe(sampleUser(1, 10));
    answerTenants(2);
    AuthNotifier& session = auth();
    LoginScreen screen;
    showScreen(screen);
    // The button depends on the service's answer about its configuration, which arrives after the
    // page is shown, so it has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return button(&screen, "Continuar com Google") != nullptr; }));
    EXPECT_TRUE(shows(&screen, "ou"));
    // The sign-up call follows the Google button at once: its own 4 gap is the only room between them.
    settleLayouts();
    const QWidget* googleButton = button(&screen, "Continuar com Google");
    const QWidget* signup = button(&screen, "Criar minha clínica")->parentWidget();
    // The point at the button's full height is the first row below it. The sign-up call is
    // measured by its parent, the row that holds text and button, so equal values mean that the
    // layout adds no space between the two.
    EXPECT_EQ(
        signup->mapTo(&screen, QPoint()).y(), googleButton->mapTo(&screen, QPoint(0, googleButton->height())).y());
    grabToPng(&screen, "login_with_google");

    click(&screen, "Continuar com Google");
    ASSERT_TRUE(waitUntil([&] { return openedInBrowser.isValid(); }));
    EXPECT_EQ(openedInBrowser.path(), "/login");
    // The pointer is used again after the login, so the button must not be rebuilt while the
    // browser attempt runs.
    auto* google = qobject_cast<GoogleSignInLoginButton*>(button(&screen, "Continuar com Google"));
    EXPECT_TRUE(google->isBusy());
    EXPECT_FALSE(entrar(&screen)->isEnabled());

    // Returns only once the listener has answered, so from here on the token "TB" has been handed
    // over and the app can finish the login by itself.
    EXPECT_EQ(browserCallback(openedInBrowser, "TB"), 200);
    // Both conditions are waited for together, because the session can be authenticated a moment
    // before the attempt ends and frees the button.
    ASSERT_TRUE(waitUntil([&] { return session.isAuthenticated() && !google->isBusy(); }));
    // Exactly one call: the window comes to the front when the browser is done, and not a second
    // time when the session changes.
    EXPECT_EQ(desktop.focusCount, 1);
    EXPECT_EQ(stored().value(SecureKeys::authToken), "TB");
    EXPECT_TRUE(session.askClinicOnLogin());
}

TEST_F(AuthScreenTest, WithoutGoogleLoginThereIsNoBrowserButton)
{
    // Enabled, but with an empty client id: the switch alone must not bring up a button that could
    // not work.
    service().replace(
        "GET", "/v1/auth/google/config", FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "" } }));
    auth();
    LoginScreen screen;
    showScreen(screen);
    // The question must have reached the service first. Without this wait a missing button could
    // simply mean that the page had not asked yet.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/auth/google/config").empty(); }));
    // This wait is meant to run out: the button gets 300 ms to appear after the request and must
    // not. A passing run therefore always takes that long here.
    EXPECT_FALSE(waitUntil([&] { return button(&screen, "Continuar com Google") != nullptr; }, 300ms));
    EXPECT_FALSE(shows(&screen, "ou"));
    grabToPng(&screen, "login_screen");
}

TEST_F(AuthScreenTest, OfflineStartOffersARetryOfTheKeptSession)
{
    // Stored session and dropped connection are both set up before auth(), so the start finds a
    // token it cannot check with the service.
    seedSession("T1", "1", QStringLiteral("10"));
    service().on("GET", "/v1/auth/me", FakeAnswer::dropped());
    AuthNotifier& session = auth();
    LoginScreen screen;
    showScreen(screen);
    EXPECT_TRUE(shows(&screen, "Sem conexão com o servidor."));
    grabToPng(&screen, "login_screen_offline");

    // The service has to be reachable again before the click, since the retry asks it at once.
    answerMe(sampleUser(1, 10));
    answerTenants(1);
    click(&screen, "Tentar novamente");
    ASSERT_TRUE(waitUntil([&] { return session.isAuthenticated(); }));
    EXPECT_FALSE(shows(&screen, "Sem conexão com o servidor."));
}

// The waiting screen gives way to the login page, which says why the stored session is gone.
TEST_F(AuthScreenTest, UnreadableSecureStoreAtStartIsExplainedOnTheLoginPage)
{
    // A token is in the store, so there is a session to lose: what fails is the reading, not the
    // search for one.
    stored().insert(SecureKeys::authToken, "T1");
    secureStore().failReads = true;
    auth();
    LoginScreen screen;
    showScreen(screen);
    EXPECT_TRUE(shows(&screen, "Não foi possível acessar a sessão salva neste computador."));
    EXPECT_TRUE(entrar(&screen)->isEnabled());
}

// The session is never written in the clear: without a keychain the page says, once, that it is not kept.
TEST_F(AuthScreenTest, WithoutKeychainThePageSaysTheSessionIsNotKept)
{
    const QString note = QStringLiteral(
        "Este computador não tem um cofre de senhas: você precisará entrar a cada vez que abrir o programa.");
    for (const bool keychain : { true, false }) {
        SCOPED_TRACE(keychain ? "keychain" : "no keychain");
        // Set before auth() and the screen, so that each round starts with the store already in
        // its state.
        secureStore().withoutKeychain = !keychain;
        auth();
        LoginScreen screen;
        showScreen(screen);
        // The refused login puts the error banner on the page as well, which shows that the note
        // stays beside it and is not repeated by it.
        service().replace("POST", "/v1/auth/login", FakeAnswer::json(QJsonObject {}, 401));
        type(field(&screen, "E-mail"), "ana@clinica.dev");
        type(field(&screen, "Senha"), "errada");
        click(&screen, "Entrar");
        ASSERT_TRUE(waitUntil([&] { return shows(&screen, wrongCredentials); }));
        // Counted instead of searched for, so a note shown twice fails too. The round with a
        // keychain expects none.
        EXPECT_EQ(shownTexts(&screen).count(note), keychain ? 0 : 1);
        if (!keychain)
            grabToPng(&screen, "login_screen_without_keychain");
    }
}

// A keychain that refuses the session (the user cancelled its prompt, or it failed) does not fail the login: the
// session is kept in memory for this run, and the page says so the next time it shows.
TEST_F(AuthScreenTest, ARefusedKeychainStillLogsIn)
{
    const QString note = QStringLiteral(
        "Este computador não tem um cofre de senhas: você precisará entrar a cada vez que abrir o programa.");
    // Filled in when the provider is first read, and null until then. The storage owns the store;
    // this pointer only lets the test reach into it while the scope keeps the storage alive.
    MemorySecureStore* keychain = nullptr;
    scope().overrideWith(secureStorageProvider, [&keychain](ProviderScope& scope) {
        auto refusing = std::make_unique<MemorySecureStore>();
        keychain = refusing.get();
        return std::make_unique<CachedSecureStorage>(
            std::make_unique<MemoryFallbackSecureStore>(std::move(refusing)), &scope.read(crashReporterProvider));
    });
    AuthNotifier& session = auth();
    // Can only come after auth(), which has the storage built and so sets the pointer. From here
    // on the keychain refuses what is written to it.
    keychain->failWrites = true;
    service().on(
        "POST", "/v1/auth/login", FakeAnswer::json(QJsonObject { { "token", "T1" }, { "user", sampleUser(1, 10) } }));
    answerTenants(1);
    {
        // The first page lives in a block of its own, so it is gone before the second one is made.
        // It must not show the note, as nothing has been refused yet.
        LoginScreen screen;
        showScreen(screen);
        EXPECT_FALSE(shownTexts(&screen).contains(note));
        type(field(&screen, "E-mail"), "ana@clinica.dev");
        type(field(&screen, "Senha"), "s3nh@");
        click(&screen, "Entrar");
        ASSERT_TRUE(waitUntil([&] { return session.isAuthenticated(); }));
        EXPECT_FALSE(shows(&screen, "Não foi possível entrar. Tente novamente."));
    }
    // The two checks belong together: the keychain holds nothing, yet reading through the storage
    // gives the token, so it can only come from the copy in memory.
    EXPECT_TRUE(keychain->values.isEmpty());
    EXPECT_EQ(waitForTask(storage().read(SecureKeys::authToken)), QStringLiteral("T1"));
    LoginScreen later;
    showScreen(later);
    EXPECT_TRUE(waitUntil([&] { return shownTexts(&later).contains(note); }));
}

// From the keyboard: every stop Tab reaches shows it has the focus, and Enter presses what Space presses.
TEST_F(AuthScreenTest, LoginPageFromTheKeyboard)
{
    auth();
    LoginScreen screen;
    showScreen(screen);
    EXPECT_EQ(QApplication::focusWidget(), field(&screen, "E-mail")->edit()) << "the e-mail is where typing starts";
    const QList<QWidget*> stops = tabStops(&screen);
    // Keeps the loop below from passing on an empty or nearly empty list of stops.
    EXPECT_GE(stops.size(), 5);
    for (QWidget* stop : stops)
        EXPECT_TRUE(showsFocus(stop)) << describe(stop).toStdString();

    // Records where the page asks to go. The test has no router, so the signal is all that a
    // pressed link leaves behind.
    QSignalSpy navigation(&screen, &LoginScreen::navigationRequested);
    const struct
    {
        const char* button;
        const char* location;
    } cases[] = {
        { "Esqueci minha senha", "/recuperar-senha" },
        { "Criar minha clínica", "/cadastro" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QAbstractButton* target = button(&screen, QString::fromUtf8(c.button));
        ASSERT_TRUE(target);
        // The focus is given with the reason Tab would have, so the picture shows the link as a
        // keyboard user sees it.
        target->setFocus(Qt::TabFocusReason);
        // mid(1) drops the leading slash, so "/cadastro" gives the picture login_focus_cadastro.
        grabToPng(&screen, QStringLiteral("login_focus_%1").arg(QString::fromLatin1(c.location).mid(1)));
        QTest::keyClick(target, Qt::Key_Return);
        ASSERT_FALSE(navigation.isEmpty());
        // takeLast also removes the entry, so the next round starts with an empty spy and cannot
        // pass on this round's signal.
        EXPECT_EQ(navigation.takeLast().at(0).toString(), QString::fromLatin1(c.location));
    }
    // "Entrar" from the keyboard checks the form as a click does.
    entrar(&screen)->setFocus(Qt::TabFocusReason);
    // Key_Enter is the key on the number pad; the links above were pressed with Key_Return. Both
    // have to work.
    QTest::keyClick(entrar(&screen), Qt::Key_Enter);
    EXPECT_EQ(field(&screen, "E-mail")->errorText(), "Informe o e-mail");
}

// The forgot-password link: small regular text at the end of its row, over a touch target of 48 × 48.
TEST_F(AuthScreenTest, ForgotPasswordLinkIsSmallTextAtTheRowsEnd)
{
    auth();
    LoginScreen screen;
    showScreen(screen);
    settleLayouts();
    auto* link = qobject_cast<AuthTextLink*>(button(&screen, "Esqueci minha senha"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->linkFont().pixelSize(), 12);
    EXPECT_EQ(link->linkFont().weight(), QFont::Normal);
    // The text is only 12 pixels high, so these two checks concern the area that takes the click,
    // not the letters.
    EXPECT_GE(link->height(), 48);
    EXPECT_GE(link->width(), 48);
    // The right edge of "Entrar" stands for the end of the row. Both edges are mapped to the
    // screen because the two widgets may have different parents.
    const int rowEnd = entrar(&screen)->mapTo(&screen, QPoint(entrar(&screen)->width(), 0)).x();
    EXPECT_EQ(link->mapTo(&screen, QPoint(link->width(), 0)).x(), rowEnd);
    grabToPng(&screen, QStringLiteral("login_forgot_password_link"));
}

// A page may be destroyed after the services of its scope (a window torn down last). With a browser login
// still waiting, closing it then must not need the scope.
TEST(LoginScreenTeardown, ClosingDuringABrowserLoginAfterTheScopeIsGone)
{
    // Declared before the scope, so it outlives it: the providers built below talk to this service
    // until the scope is reset. The shared fixture is not used, because this test has to destroy
    // the scope halfway.
    FakeService service;
    ASSERT_TRUE(service.start());
    service.on("GET", "/v1/auth/google/config",
        FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "cliente.apps" } }));
    auto scope = std::make_unique<ProviderScope>();
    scope->overrideWith(apiConfigProvider,
        [origin = service.origin()](ProviderScope&) { return std::make_unique<ApiConfig>(ApiConfig { origin }); });
    scope->overrideWith(secureStorageProvider,
        [](ProviderScope&) { return std::make_unique<CachedSecureStorage>(std::make_unique<MemorySecureStore>()); });
    bool opened = false;
    scope->overrideWith(desktopBrowserLoginProvider, [&opened](ProviderScope&) {
        // The assignment is also the return value: it notes that an address was opened and reports
        // success, so the attempt goes on to wait for a callback.
        return std::make_unique<DesktopBrowserLogin>(DesktopBrowserLogin::Options {
            QUrl("https://painel.oravela.dev"), [&opened](const QUrl&) { return opened = true; } });
    });
    auto installed = std::make_unique<ProviderScope::Installed>(*scope);

    auto screen = std::make_unique<LoginScreen>();
    screen->resize(1280, 860);
    screen->show();
    ASSERT_TRUE(waitUntil([&] { return button(screen.get(), "Continuar com Google") != nullptr; }));
    click(screen.get(), "Continuar com Google");
    // No callback is ever sent, so from here on the attempt stays open, which is the state the
    // teardown has to meet.
    ASSERT_TRUE(waitUntil([&] { return opened; }));

    // The order is the point of the test: the installation goes before the scope it refers to, and
    // the screen goes last, when the services it used no longer exist.
    installed.reset();
    scope.reset();
    screen.reset();
    // Runs the event loop for a moment, so that work still queued by the cancelled attempt happens
    // inside this test and a late use of the scope shows up here.
    QTest::qWait(20); // the cancelled attempt ends with nobody waiting for it
}

// The fullest page (an error, the Google row) in the common small windows: nothing cut, and Tab brings every
// control into view, down to the sign-up call at the bottom.
TEST_F(AuthScreenTest, FullestLoginPageFitsSmallWindowsAndTabReachesEveryControl)
{
    service().replace("GET", "/v1/auth/google/config",
        FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "cliente.apps" } }));
    service().replace("POST", "/v1/auth/login", FakeAnswer::json(QJsonObject {}, 401));
    // The program's own style sheet: its sizes decide what fits.
    qApp->setStyleSheet(appStyleSheet(AppColorsExt::light(), AccentPalette::light()));
    // The style sheet belongs to the whole application, so it must be taken off even when an
    // ASSERT leaves the test early; later tests would otherwise measure other sizes. Declared
    // before the screen, the guard runs after the screen is gone.
    const auto plainAgain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    auth();
    LoginScreen screen;
    showScreen(screen);
    ASSERT_TRUE(waitUntil([&] { return button(&screen, "Continuar com Google") != nullptr; }));
    type(field(&screen, "E-mail"), "ana@clinica.dev");
    type(field(&screen, "Senha"), "errada");
    click(&screen, "Entrar");
    ASSERT_TRUE(waitUntil([&] { return shows(&screen, wrongCredentials); }));
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        screen.resize(size);
        settleLayouts();
        EXPECT_EQ(cutTextsUnder(&screen), QStringList());
        // Each size starts its walk at the e-mail, wherever the previous one ended.
        field(&screen, "E-mail")->edit()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops;
        while (QWidget* stop = QApplication::focusWidget()) {
            // Tab goes round, so the walk ends at the first widget met twice. The limit ends it
            // after 21 stops should the focus never come back to one already seen.
            if (stops.contains(stop) || stops.size() > 20)
                break;
            stops.append(stop);
            // Gives the page time to scroll to the new stop before its place is measured.
            settleLayouts();
            const QRect shown(stop->mapTo(&screen, QPoint()), stop->size());
            // The whole widget has to lie inside the screen, so a control that is scrolled only
            // partly into view fails.
            EXPECT_TRUE(screen.rect().contains(shown)) << describe(stop).toStdString();
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        EXPECT_TRUE(stops.contains(button(&screen, "Criar minha clínica")));
        // The Google button, made once the service told of it, is walked where it stands.
        const qsizetype forgot = stops.indexOf(button(&screen, "Esqueci minha senha"));
        const qsizetype google = stops.indexOf(button(&screen, "Continuar com Google"));
        const qsizetype signup = stops.indexOf(button(&screen, "Criar minha clínica"));
        // indexOf gives -1 for a control the walk did not reach. Testing only the first for that
        // is enough: the others must be greater, so 3, 5, 6 passes and 3, -1, 6 does not.
        EXPECT_TRUE(forgot >= 0 && forgot < google && google < signup) << forgot << " " << google << " " << signup;
        grabToPng(&screen, QStringLiteral("login_fullest_%1").arg(size.width()));
    }
}
