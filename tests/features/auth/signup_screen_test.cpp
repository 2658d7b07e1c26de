// Sign-up: what the form asks for, what it sends, and the lookups that fill the address.

#include "core/api/api_call_log.h"
#include "core/api/error_texts.h"
#include "core/api/http_client.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/desktop_browser_login.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style_sheet.h"
#include "core/widgets/navigation/segment_button.h"
#include "features/auth/signup_screen.h"
#include "features/auth/widgets/auth_icons.h"
#include "features/auth/widgets/auth_text_field.h"
#include "features/auth/widgets/spinner_view.h"
#include "features/patients/postcode_lookup.h"

#include "cut_texts.h"
#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <stdexcept>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the sign-up form against a fake HTTP service and checks both what the user sees and what
// requests arrive. SetUp points the postcode lookups at that service, open() shows the form once
// the session restore is over, and the tests then type through fill() and press buttons by their
// caption. Fields are found by accessible name and visibility, so the same helpers serve the
// company form and the person form. The screen, the session and the lookups share the fixture's
// provider scope, so overrides are registered before open() and a replaced answer is put in place
// before the action that asks for it.
class SignupScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The base runs first: the override below is registered in the fixture's scope and reads
        // the fixture's service.
        ScreenTest::SetUp();
        // The development service's stand-in answers for the public postcode services.
        scope().overrideWith(cepLookupServiceProvider, [this](ProviderScope& s) {
            // Both bases keep the fake service's origin and differ in path alone, so a lookup is
            // recorded with its prefix, such as /dev/postcode/primary/ws/01310100/json, and a test
            // can tell which of the two was asked.
            QUrl primary = service().origin();
            primary.setPath(QStringLiteral("/dev/postcode/primary"));
            QUrl fallback = service().origin();
            fallback.setPath(QStringLiteral("/dev/postcode/fallback"));
            // The HTTP client is read from the same scope, so lookups go out through the client
            // the scope provides and not through one of their own.
            return std::make_unique<CepLookupService>(
                s.read(httpClientProvider), CepServiceBases { primary, fallback });
        });
    }

    // The code handed to the screen comes back as "ref" in the register body, which a later test
    // checks.
    SignupScreen* open()
    {
        auto* screen = show(new SignupScreen(QStringLiteral("AMIGO10")));
        // A restore still running could change the session under the first typed text or press, so
        // the form is handed out after it has ended.
        waitUntil([&] { return !scope().read(authProvider).isRestoring(); });
        return screen;
    }

    // Compares the whole accessible name, so "CPF" does not match "CPF de quem assina". Hidden
    // fields are passed over, because the holder type decides which fields are on view. The result
    // is null when nothing matches, and tests use that to wait for a field to come or go.
    static AuthTextField* shownField(QWidget* root, const QString& label)
    {
        for (AuthTextField* candidate : root->findChildren<AuthTextField*>()) {
            if (candidate->edit()->accessibleName() == label && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // The same search for a field that has to be there. ADD_FAILURE records the missing label
    // without leaving the function, so the null still reaches the caller.
    static AuthTextField* signupField(QWidget* root, const QString& label)
    {
        AuthTextField* field = shownField(root, label);
        if (!field)
            ADD_FAILURE() << "no field " << label.toStdString();
        return field;
    }

    // Returns void because ASSERT_NE leaves by a plain return. That return ends fill() and not the
    // calling test, which goes on with its next line.
    void fill(QWidget* root, const QString& label, const QString& text)
    {
        AuthTextField* field = signupField(root, label);
        ASSERT_NE(field, nullptr);
        retype(field->edit(), text);
    }
};

} // namespace

// One form serves all the rows, so what a row typed stays for the next ones. The form remains
// invalid throughout, since the CNPJ is blank or too short in the company rows and the CPF has
// three digits after the switch, and so no press can reach the service.
TEST_F(SignupScreenTest, EachFieldRefusesWhatItMust)
{
    SignupScreen* screen = open();
    // An empty error means the text is accepted. "a@" passes while "ana.exemplo.com" does not, so
    // the e-mail check is looser than a full address check. Eight spaces pass as a password, so
    // its length is counted untrimmed, while two spaces count as a blank clinic name.
    const struct
    {
        const char* label;
        const char* text;
        const char* error;
    } cases[] = {
        { "Nome da clínica", "  ", "Informe o nome da clínica" },
        { "Seu nome", "", "Informe seu nome" },
        { "E-mail", "ana.exemplo.com", "Informe um e-mail válido" },
        { "E-mail", "a@", "" },
        { "Senha", "1234567", "Mínimo de 8 caracteres" },
        { "Senha", "        ", "" },
        { "CNPJ", "1234", "O CNPJ tem 14 dígitos" },
        { "CNPJ", "", "Informe o CNPJ" },
        { "Telefone", "", "Informe o telefone" },
        { "CPF de quem assina", "123", "O CPF tem 11 dígitos" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " = " + c.text);
        fill(screen, QString::fromUtf8(c.label), QString::fromUtf8(c.text));
        // The press is what brings the errors up to date. In the second e-mail row it also has to
        // clear the error that the first one left.
        click(screen, "Criar conta");
        EXPECT_EQ(signupField(screen, QString::fromUtf8(c.label))->errorText(), QString::fromUtf8(c.error));
    }
    click(screen, "Pessoa física");
    // Waits for both halves of the switch, the holder's CPF shown and the signer's CPF gone, so
    // that typing does not start in a form still changing.
    ASSERT_TRUE(waitUntil([&] { return shownField(screen, "CPF") && !shownField(screen, "CPF de quem assina"); }));
    fill(screen, "CPF", "123");
    click(screen, "Criar conta");
    EXPECT_EQ(signupField(screen, "CPF")->errorText(), "O CPF tem 11 dígitos");
    // Eleven presses, ten rows and the person form, and not one request: the refusals come from
    // the form itself.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/auth/register").empty());
}

// Each field leads with its own icon; the holder segments show a building and a person, and only their labels on a
// window narrower than the form.
TEST_F(SignupScreenTest, FieldsAndHolderSegmentsShowTheirIcons)
{
    SignupScreen* screen = open();
    // QIcon has no comparison of its own, so icons are rendered at one size and compared pixel by
    // pixel.
    const auto imageOf = [](const QIcon& icon) { return icon.pixmap(20, 20).toImage(); };
    const struct
    {
        const char* label;
        AuthIconKind icon;
    } fields[] = {
        { "Nome da clínica", AuthIconKind::hospital },
        { "Seu nome", AuthIconKind::person },
        { "E-mail", AuthIconKind::email },
        { "Senha", AuthIconKind::lock },
        { "CNPJ", AuthIconKind::badge },
        { "Telefone", AuthIconKind::phone },
        { "CPF de quem assina", AuthIconKind::person },
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.label);
        AuthTextField* shown = signupField(screen, QString::fromUtf8(field.label));
        ASSERT_NE(shown, nullptr);
        // first() on an empty list is undefined, so a field without an icon has to stop the test
        // here.
        ASSERT_FALSE(shown->edit()->actions().isEmpty());
        // The leading icon is the edit's first action; actions after it do not matter here. The
        // expected icon is made with the same ink and the same size of 20, as any other colour or
        // size would give different pixels.
        EXPECT_EQ(imageOf(shown->edit()->actions().first()->icon()),
            imageOf(AuthIcons::icon(field.icon, appColors().inkMuted, 20)));
    }
    // Reads the icons afresh on each call, so it can be polled while the layout follows a resize.
    // A segment without an icon gives nullopt and still counts as an entry.
    const auto segmentIcons = [screen] {
        QList<std::optional<AppIconKind>> icons;
        for (const SegmentButton* segment : screen->findChildren<SegmentButton*>())
            icons.append(segment->icon());
        return icons;
    };
    // The order matters: the company segment comes first, then the person segment.
    const QList<std::optional<AppIconKind>> withIcons { AppIconKind::building, AppIconKind::person };
    EXPECT_EQ(segmentIcons(), withIcons);

    resizeWindow(400, 860);
    // Two empty entries, not an empty list: both segments have to be there still, just without
    // icons.
    ASSERT_TRUE(waitUntil([&] { return segmentIcons() == QList<std::optional<AppIconKind>>(2, std::nullopt); }));
    grabToPng(screen, "signup_screen_400");
    click(screen, "Pessoa física");
    ASSERT_TRUE(waitUntil([&] { return shownField(screen, "CPF") != nullptr; }));
    // Choosing a segment in the narrow window must not bring the icons back; only the width
    // decides.
    EXPECT_EQ(segmentIcons(), QList<std::optional<AppIconKind>>(2, std::nullopt));
    resizeWindow(1280, 860);
    EXPECT_TRUE(waitUntil([&] { return segmentIcons() == withIcons; }));
    // Each segment makes room for its icon again: no label cut.
    for (const SegmentButton* segment : screen->findChildren<SegmentButton*>())
        EXPECT_TRUE(waitUntil([segment] { return segment->width() >= segment->sizeHint().width(); }));
    grabToPng(screen, "signup_screen_icons");
}

// Each masked field shows what is typed in its form and asks an on-screen keyboard for its keys.
TEST_F(SignupScreenTest, MaskedFieldsShowTheirFormsAndAskForTheirKeyboards)
{
    SignupScreen* screen = open();
    // Typed text is given without separators and the mask adds them, as in 11987654321 becoming
    // (11) 98765-4321. The postcode is one that the lookup test treats as unknown, so no answer
    // fills the state behind the "rj" typed after it.
    const struct
    {
        const char* label;
        const char* typed;
        const char* shown;
        Qt::InputMethodHint keys;
    } fields[] = {
        { "CNPJ", "12345678000195", "12.345.678/0001-95", Qt::ImhDigitsOnly },
        { "Telefone", "11987654321", "(11) 98765-4321", Qt::ImhDialableCharactersOnly },
        { "CEP", "99999999", "99999-999", Qt::ImhDigitsOnly },
        { "UF", "rj", "RJ", Qt::ImhUppercaseOnly },
        { "CPF de quem assina", "52998224725", "529.982.247-25", Qt::ImhDigitsOnly },
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.label);
        fill(screen, QString::fromUtf8(field.label), QString::fromUtf8(field.typed));
        AuthTextField* shown = signupField(screen, QString::fromUtf8(field.label));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), QString::fromUtf8(field.shown));
        // testFlag asks for this one hint, so a field may carry others as well.
        EXPECT_TRUE(shown->edit()->inputMethodHints().testFlag(field.keys));
    }
    // The holder's CPF is shown only after the switch, so its mask and keyboard are checked apart
    // from the signer's.
    click(screen, "Pessoa física");
    ASSERT_TRUE(waitUntil([&] { return shownField(screen, "CPF") != nullptr; }));
    fill(screen, "CPF", "52998224725");
    EXPECT_EQ(signupField(screen, "CPF")->text(), "529.982.247-25");
    EXPECT_TRUE(signupField(screen, "CPF")->edit()->inputMethodHints().testFlag(Qt::ImhDigitsOnly));
}

// The first press uses an e-mail the service already knows and is refused; the second changes the
// e-mail alone and succeeds. Between them the test checks that the form kept its text, that the
// password reached neither log, and what the refused request carried.
TEST_F(SignupScreenTest, AFailedSignUpKeepsTheFormAndNeverLogsThePassword)
{
    SignupScreen* screen = open();
    // Made before either press, so it is listening when the accepted sign-up asks for the next
    // page.
    QSignalSpy navigation(screen, &SignupScreen::navigationRequested);
    fill(screen, "Nome da clínica", "Clínica Sol");
    fill(screen, "Seu nome", "Ana Souza");
    fill(screen, "E-mail", "demo@oravela.dev");
    fill(screen, "Senha", "segredo-123");
    click(screen, "Pessoa física");
    ASSERT_TRUE(waitUntil([&] { return shownField(screen, "CPF") && !shownField(screen, "CPF de quem assina"); }));
    fill(screen, "CPF", "52998224725");
    fill(screen, "Telefone", "11987654321");
    fill(screen, "UF", "sp");

    QStringList logged;
    // Qt takes a plain function pointer as its message handler, and a lambda with captures does
    // not convert to one. The static pointer is how the handler reaches the local list.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
    // The handler is in place before this press, so messages written while the request is built,
    // sent and refused are caught.
    click(screen, "Criar conta");
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Este e-mail já está cadastrado."); }));
    // Put back while the list still exists, because the handler writes into it through the
    // pointer.
    qInstallMessageHandler(previous);
    for (const char* label : { "Nome da clínica", "Seu nome", "E-mail", "Senha", "Telefone", "UF" })
        EXPECT_FALSE(signupField(screen, label)->text().isEmpty()) << label;
    EXPECT_EQ(signupField(screen, "Senha")->text(), "segredo-123");
    // Qt's messages and the API call log are joined, so a single search covers both places.
    const QString everything = logged.join(u'\n') + scope().read(apiCallLogProvider).entries().join(u'\n');
    EXPECT_FALSE(everything.contains("segredo-123"));

    // front() is the first press, the refused one; the second has not been sent yet.
    const QJsonObject body = service().requestsTo("POST", "/v1/auth/register").front().json().toObject();
    EXPECT_EQ(body.value("payer_type").toString(), "pf");
    EXPECT_EQ(body.value("ref").toString(), "AMIGO10");
    // "sp" goes out as "SP", and the address parts left blank are left out rather than sent as
    // empty strings.
    EXPECT_EQ(body.value("address").toObject(), (QJsonObject { { "state", "SP" } }));
    // The signer's document belongs to the company form, so a person's sign-up must not carry the
    // key at all.
    EXPECT_FALSE(body.contains("responsible_document"));

    // Changing the e-mail alone is enough, which shows that the other fields were still good to
    // send after the refusal.
    fill(screen, "E-mail", "nova@clinica.dev");
    click(screen, "Criar conta");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/onboarding");
}

// The account was made but the answer was lost: "Criar conta" pressed again, unchanged, resends the first
// key and signs in to that account instead of being refused as a second one with the same e-mail.
TEST_F(SignupScreenTest, ASignUpWhoseAnswerWasLostSignsInOnTheNextPress)
{
    SignupScreen* screen = open();
    QSignalSpy navigation(screen, &SignupScreen::navigationRequested);
    fill(screen, "Nome da clínica", "Clínica Lua");
    fill(screen, "Seu nome", "Bia Lima");
    fill(screen, "E-mail", "perdida@clinica.dev");
    fill(screen, "Senha", "segredo-456");
    click(screen, "Pessoa física");
    ASSERT_TRUE(waitUntil([&] { return shownField(screen, "CPF") && !shownField(screen, "CPF de quem assina"); }));
    fill(screen, "CPF", "52998224725");
    fill(screen, "Telefone", "11987654321");
    // The service does the work and then drops the connection, so the account exists while the
    // client sees a failure. The next request is answered normally.
    service().injectFault("POST", "/v1/auth/register", FakeFault { FakeFault::Kind::dropAfterWork });
    AuthNotifier& session = scope().read(authProvider);
    click(screen, "Criar conta");
    // Both conditions are needed: "not loading" is also true before the press has started
    // anything, and the error tells that the attempt has ended.
    ASSERT_TRUE(waitUntil([&] { return !session.isLoading() && !session.error().isEmpty(); }));
    // Not "no connection": the account may well be there.
    EXPECT_EQ(session.error(), ErrorTexts::unconfirmedSave);
    EXPECT_TRUE(shows(screen, ErrorTexts::unconfirmedSave));
    EXPECT_FALSE(session.isAuthenticated());
    // Nothing was edited between the presses, and that is what entitles the second one to the
    // first one's key.
    click(screen, "Criar conta");
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_TRUE(session.isAuthenticated());
    const auto sends = service().requestsTo("POST", "/v1/auth/register");
    ASSERT_EQ(sends.size(), 2u);
    // Checked before the comparison, because two missing headers would also be equal.
    EXPECT_FALSE(sends[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(sends[0].header("Idempotency-Key"), sends[1].header("Idempotency-Key"));
}

// A refusal without the service's own words asks to check what was typed, whatever its status; the
// standard texts still speak for a server error.
TEST_F(SignupScreenTest, ARefusalWithoutWordsAsksToCheckTheData)
{
    // The three refusals share the screen's own text, while 500 keeps the standard server text.
    // The answers differ in status alone.
    struct Case
    {
        int status;
        const char* shown;
    };
    const Case cases[] = {
        { 409, "Não foi possível criar a conta. Verifique os dados e tente novamente." },
        { 400, "Não foi possível criar a conta. Verifique os dados e tente novamente." },
        { 422, "Não foi possível criar a conta. Verifique os dados e tente novamente." },
        { 500, "Erro no servidor. Tente novamente em instantes." },
    };
    SignupScreen* screen = open();
    fill(screen, "Nome da clínica", "Clínica Lua");
    fill(screen, "Seu nome", "Bia Lima");
    fill(screen, "E-mail", "recusa@clinica.dev");
    fill(screen, "Senha", "segredo-456");
    click(screen, "Pessoa física");
    ASSERT_TRUE(waitUntil([&] { return shownField(screen, "CPF") && !shownField(screen, "CPF de quem assina"); }));
    fill(screen, "CPF", "52998224725");
    fill(screen, "Telefone", "11987654321");
    AuthNotifier& session = scope().read(authProvider);
    for (const Case& c : cases) {
        // The empty body is the point: without a message from the service, the text has to be
        // chosen from the status.
        service().replace("POST", "/v1/auth/register", FakeAnswer::text("", c.status));
        click(screen, "Criar conta");
        // EXPECT and not ASSERT, so a status that fails is printed and the remaining ones still
        // run.
        EXPECT_TRUE(waitUntil([&] { return !session.isLoading() && shows(screen, QString::fromUtf8(c.shown)); }))
            << c.status;
    }
}

// Covers two rules of the lookups: an answer counts only while the digits it was asked for are
// still in the field, and it fills blank fields without touching what the user typed.
TEST_F(SignupScreenTest, LookupsFillOnlyBlankFieldsAndOnlyForTheDigitsStillTyped)
{
    SignupScreen* screen = open();
    // Typed before the lookup, so the phone in the company's answer meets a field that is already
    // filled.
    fill(screen, "Telefone", "11900000000");
    // The company's answer comes late: by then the user typed another CNPJ.
    service().replace("GET", "/v1/public/company/{cnpj}", [](const RecordedRequest&) {
        return FakeAnswer::json(
            QJsonObject {
                { "company", QJsonObject { { "trade_name", "Clínica Horizonte" }, { "phone", "(11) 3333-4444" } } } })
            .after(std::chrono::seconds(3));
    });
    // The fourteenth digit completes the CNPJ and starts the lookup.
    fill(screen, "CNPJ", "12345678000195");
    // The lookup spins at the end of the field it reads.
    auto* spinner = screen->findChild<SpinnerView*>();
    // Checked without waiting: the spinner has to be on as soon as the number is complete.
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(signupField(screen, "CNPJ")->edit()->isAncestorOf(spinner));
    grabToPng(screen, "signup_company_lookup");
    // One digit fewer leaves thirteen, so the answer on its way no longer belongs to what the
    // field holds.
    fill(screen, "CNPJ", "1234567800019");
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/public/company/12345678000195").size() == 1; }));
    // The blank name means something only once the late answer has come in. The request was seen
    // above, and the spinner going away marks the end of the lookup.
    ASSERT_TRUE(waitUntil([&] { return !spinner->isVisible(); }));
    EXPECT_TRUE(signupField(screen, "Nome da clínica")->text().isEmpty());

    // With the full number back, the same company answer applies, and the clinic name is still
    // blank to receive it.
    fill(screen, "CNPJ", "12345678000195");
    ASSERT_TRUE(waitUntil([&] { return signupField(screen, "Nome da clínica")->text() == "Clínica Horizonte"; }));
    // Typed by the user first: kept.
    EXPECT_EQ(signupField(screen, "Telefone")->text(), "(11) 90000-0000");

    // The street is typed first and the city left blank, so one postcode answer shows both
    // behaviours: "Rua Minha" stays and "São Paulo" is filled in.
    fill(screen, "Endereço", "Rua Minha");
    fill(screen, "CEP", "01310100");
    ASSERT_TRUE(waitUntil([&] { return signupField(screen, "Cidade")->text() == "São Paulo"; }));
    EXPECT_EQ(signupField(screen, "Endereço")->text(), "Rua Minha");
    EXPECT_EQ(signupField(screen, "UF")->text(), "SP");
    // The path carries the digits without the mask's hyphen, and one typed postcode makes one
    // request.
    EXPECT_EQ(service().requestsTo("GET", "/dev/postcode/primary/ws/01310100/json").size(), 1u);

    // A postcode the services do not know leaves the fields to be typed, and says nothing.
    fill(screen, "Cidade", "");
    fill(screen, "CEP", "99999999");
    // A request at the fallback shows that the primary service was not enough for this postcode.
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("GET", "/dev/postcode/fallback/api/cep/v1/99999999").empty(); }));
    EXPECT_TRUE(signupField(screen, "Cidade")->text().isEmpty());
    EXPECT_TRUE(notices().isEmpty());
}

// Sign-up through Google opens the dashboard's sign-up page in the browser; whatever comes of it (no browser,
// or a browser login that fails outright), the page is free again and a failure is told.
TEST_F(SignupScreenTest, GoogleSignUpInTheBrowserAlwaysFreesThePage)
{
    // Captured by reference along with the flag, so one override, registered before the screen
    // opens, serves both rounds.
    QUrl opened;
    bool browserFails = false;
    scope().overrideWith(desktopBrowserLoginProvider, [&](ProviderScope&) {
        return std::make_unique<DesktopBrowserLogin>(
            DesktopBrowserLogin::Options { QUrl("https://painel.oravela.dev"), [&](const QUrl& url) -> bool {
                                              // Stored before the throw, so the test sees the
                                              // address in the failing round too.
                                              opened = url;
                                              if (browserFails)
                                                  throw std::runtime_error("no browser");
                                              return false;
                                          } });
    });
    // The Google button appears after the service reports it as enabled, which is why the test
    // waits for it before pressing.
    service().replace("GET", "/v1/auth/google/config",
        FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "cliente.apps" } }));
    SignupScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Continuar com Google") != nullptr; }));
    AuthNotifier& session = scope().read(authProvider);
    // The round without an error goes first, so the empty error it expects cannot be confused with
    // one left by the failing round.
    for (const bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "the browser login fails" : "no browser opened");
        browserFails = fails;
        // Cleared so that the wait below is met by this round's address and not by the last one's.
        opened.clear();
        click(screen, "Continuar com Google");
        ASSERT_TRUE(waitUntil([&] { return opened.isValid(); }));
        EXPECT_EQ(opened.path(), "/cadastro");
        ASSERT_TRUE(waitUntil([&] { return button(screen, "Criar conta")->isEnabled(); }));
        EXPECT_TRUE(button(screen, "Continuar com Google")->isEnabled());
        EXPECT_TRUE(button(screen, "Entrar")->isEnabled());
        EXPECT_FALSE(session.isAuthenticated());
        // Having no browser to open is not reported as an error, while an exception is: the error
        // is empty in the first round and filled in the second.
        EXPECT_EQ(session.error().isEmpty(), !fails);
        if (fails)
            EXPECT_TRUE(shows(screen, session.error()));
    }
}

// The longest form (the Google block, an error, the company's signer) in the common small windows: nothing
// cut, and Tab brings every control into view, down to "Entrar" at the bottom.
TEST_F(SignupScreenTest, TheFullestFormFitsSmallWindowsAndTabReachesEveryControl)
{
    // Margins, fonts and paddings from the real style sheet decide whether a text is cut, so the
    // plain widget look would prove little.
    qApp->setStyleSheet(appStyleSheet(AppColorsExt::light(), AccentPalette::light()));
    // A guard and not a last line, because a failed ASSERT returns early and the style sheet
    // belongs to the whole application.
    const auto plainAgain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    service().replace("GET", "/v1/auth/google/config",
        FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "cliente.apps" } }));
    SignupScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Continuar com Google") != nullptr; }));
    // Set on the session directly, so the error takes up its room without a sign-up having to fail
    // first.
    scope().read(authProvider).setLoginError(QStringLiteral("Este e-mail já está cadastrado."));
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        settleLayouts();
        EXPECT_EQ(cutTextsUnder(screen), QStringList());
        // From the top of the page, as it opens.
        for (QScrollArea* area : screen->findChildren<QScrollArea*>())
            area->verticalScrollBar()->setValue(0);
        signupField(screen, "Nome da clínica")->edit()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops;
        // Walks by pressing Tab until the focus returns to a stop already seen, or no widget has
        // it. The limit ends the walk after 41 stops should the focus keep finding new widgets.
        while (QWidget* stop = QApplication::focusWidget()) {
            if (stops.contains(stop) || stops.size() > 40)
                break;
            stops.append(stop);
            // The page may scroll to follow the focus, so positions are read after the layouts
            // have settled.
            settleLayouts();
            // The stop's rectangle is mapped into window coordinates, and all of it has to lie
            // inside the window; a control half scrolled away fails.
            const QRect shown(stop->mapTo(&window(), QPoint()), stop->size());
            EXPECT_TRUE(window().rect().contains(shown)) << describe(stop).toStdString();
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        EXPECT_TRUE(stops.contains(signupField(screen, "CPF de quem assina")->edit()));
        EXPECT_TRUE(stops.contains(button(screen, "Criar conta")));
        EXPECT_TRUE(stops.contains(button(screen, "Entrar")));
        // The Google button, made once the service told of it, is walked where it stands.
        const qsizetype clinic = stops.indexOf(signupField(screen, "Nome da clínica")->edit());
        const qsizetype google = stops.indexOf(button(screen, "Continuar com Google"));
        const qsizetype name = stops.indexOf(signupField(screen, "Seu nome")->edit());
        // indexOf gives -1 for a missing stop. The clinic check excludes that for the first, and
        // the rising order then excludes it for the other two.
        EXPECT_TRUE(clinic >= 0 && clinic < google && google < name) << clinic << " " << google << " " << name;
        grabToPng(&window(), QStringLiteral("signup_fullest_%1").arg(size.width()));
    }
}
