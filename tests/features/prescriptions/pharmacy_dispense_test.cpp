// The pharmacist's own session and the public dispensing page, against the development service's
// pharmacy routes (demo pharmacist "demo-farmaceutico", an empty profile "farmaceutico-novo", and the
// dispensing link "demo-dispensa" of Maria's prescription of today: Paracetamol and Omeprazol).

#include "core/api/cached_secure_storage.h"
#include "core/api/public/public_api.h"
#include "core/api/secure_store.h"
#include "core/auth/desktop_browser_login.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/prescriptions/models/pharmacist_session.h"
#include "features/prescriptions/screens/pharmacy_dispense_screen.h"
#include "features/prescriptions/widgets/pharmacist_profile_dialog.h"

#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <cmath>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the pharmacist's session and the dispensing screen against a local service whose routes
// can be replaced, delayed or cut off, and checks what is shown, what is stored and which requests
// went out. One fixture works on the session notifier alone; the other opens real screens and lets
// a network manager play the system browser. A test signs in by putting a token under this key
// before the notifier or screen is created, or by clicking through the browser sign-in. Answers
// arrive through the event loop, so a result is waited for before the checks that depend on it.
const QString pharmacistKey = SecureKeys::pharmacistToken;

class PharmacistSessionTest : public DemoClinicTest
{
protected:
    // Waits until the stored token has been judged, so that later checks see the outcome and not
    // the loading state. The token must be in secureStore() before this call. EXPECT is used
    // because an ASSERT cannot leave a function that returns a value; after a timeout the test
    // goes on and reports what it finds.
    PharmacistSessionNotifier& restored()
    {
        PharmacistSessionNotifier& notifier = scope().read(pharmacistSessionProvider);
        EXPECT_TRUE(waitUntil([&notifier] { return !notifier.session().loading; }));
        return notifier;
    }

    std::vector<RecordedRequest> accountReads() { return service().requestsTo("GET", "/v1/public/pharmacy/me"); }
};

TEST_F(PharmacistSessionTest, NoStoredTokenIsSignedOutWithoutAsking)
{
    const PharmacistSessionNotifier& notifier = restored();
    EXPECT_FALSE(notifier.session().isSignedIn());
    // A refused token would also end signed out, so the empty list of requests is what proves that
    // nothing was asked.
    EXPECT_TRUE(accountReads().empty());
}

TEST_F(PharmacistSessionTest, AnAcceptedTokenSignsInWithThePharmacistsOwnCredentialOnly)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    // The clinic's token lies beside the pharmacist's so that a mix-up would show, either in the
    // Authorization header or as a change to this value.
    secureStore().values.insert(SecureKeys::authToken, QStringLiteral("clinica-123"));
    const PharmacistSessionNotifier& notifier = restored();
    // Asserted before the request is looked at: front() on an empty list would be undefined
    // behaviour.
    ASSERT_TRUE(notifier.session().isSignedIn());
    EXPECT_EQ(notifier.session().name(), "Renata Alves");
    EXPECT_TRUE(notifier.session().profileComplete());
    const RecordedRequest read = accountReads().front();
    EXPECT_EQ(read.header("Authorization"), "Bearer demo-farmaceutico");
    EXPECT_FALSE(read.hasHeader("X-Tenant-ID"));
    EXPECT_EQ(secureStore().values.value(SecureKeys::authToken), "clinica-123") << "the clinic session is untouched";
}

// Only a refusal of the token ends the stored session; being offline or a failing service keeps it.
TEST_F(PharmacistSessionTest, TheTokenGoesOnlyWhenTheServiceRefusesIt)
{
    // kept tells whether the token is still in the platform store afterwards. It is apart from
    // being signed in, which no case reaches.
    struct Case
    {
        const char* name;
        FakeAnswer answer;
        bool kept;
    };
    // The last case is readable JSON with no pharmacist in it. It signs nobody in, but it does not
    // refuse the token either, so the token stays.
    const QList<Case> cases {
        { "401", FakeAnswer::json(QJsonObject {}, 401), false },
        { "403", FakeAnswer::json(QJsonObject {}, 403), false },
        { "503", FakeAnswer::json(QJsonObject {}, 503), true },
        { "no network", FakeAnswer::dropped(), true },
        { "no pharmacist", FakeAnswer::json(QJsonObject { { "ok", true } }), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a store of its own; the token removed by the 401 case would otherwise be
        // gone for the cases after it.
        auto store = std::make_unique<MemorySecureStore>();
        store->values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
        // Taken before the pointer is moved into the cache. It looks at the store underneath, so
        // the check sees what was really removed there and not what the cache remembers.
        MemorySecureStore& platform = *store;
        CachedSecureStorage cached(std::move(store));
        // Must come before the notifier is built, which starts reading without a further call from
        // the test.
        service().replace("GET", "/v1/public/pharmacy/me", c.answer);
        // Built by hand and not read from the scope, so that each case restores from the start on
        // its own store. Being declared after the cache, it is destroyed before it.
        PharmacistSessionNotifier notifier(scope().read(publicApiProvider), cached);
        ASSERT_TRUE(waitUntil([&notifier] { return !notifier.session().loading; }));
        EXPECT_FALSE(notifier.session().isSignedIn());
        EXPECT_EQ(platform.values.contains(pharmacistKey), c.kept);
    }
}

TEST_F(PharmacistSessionTest, ASavedProfileClearsTheEarlierErrorAndSigningOutNeedsNoNetwork)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("farmaceutico-novo"));
    PharmacistSessionNotifier& notifier = restored();
    // Signed in and complete are two separate states: this pharmacist's token is accepted while
    // the profile still has to be filled in.
    ASSERT_TRUE(notifier.session().isSignedIn());
    EXPECT_FALSE(notifier.session().profileComplete());
    service().replace(
        "PUT", "/v1/public/pharmacy/me", FakeAnswer::json(QJsonObject { { "message", "CNPJ inválido." } }, 422));
    // The false result and the stored error go together: saveProfile() tells the caller that it
    // failed, and the session keeps the service's own message for display.
    EXPECT_FALSE(waitForTask(notifier.saveProfile(QJsonObject { { "name", "Paulo" } })));
    EXPECT_EQ(notifier.session().error, "CNPJ inválido.");
    EXPECT_TRUE(notifier.session().isSignedIn()) << "a failed save keeps the pharmacist signed in";
    // The request carries nothing but a name, so the completed state below can come only from
    // profile_complete in this answer.
    service().replace("PUT", "/v1/public/pharmacy/me",
        FakeAnswer::json(
            QJsonObject { { "pharmacist", QJsonObject { { "name", "Paulo" }, { "profile_complete", true } } } }));
    EXPECT_TRUE(waitForTask(notifier.saveProfile(QJsonObject { { "name", "Paulo" } })));
    EXPECT_FALSE(notifier.session().error);
    EXPECT_TRUE(notifier.session().profileComplete());

    // A save whose answer was lost may be stored: it is told as unknown, never as refused.
    service().injectFault("PUT", "/v1/public/pharmacy/me", { FakeFault::Kind::dropAfterWork });
    EXPECT_FALSE(waitForTask(notifier.saveProfile(QJsonObject { { "name", "Paulo" } })));
    // Asserted because the next line dereferences the optional error.
    ASSERT_TRUE(notifier.session().error);
    EXPECT_TRUE(tellsOfLostAnswer(*notifier.session().error)) << notifier.session().error->toStdString();
    EXPECT_TRUE(notifier.session().isSignedIn());

    // The logout request gets no answer at all. Signing out must still drop the session and the
    // stored token on this machine, or a pharmacist who is offline could not leave a shared
    // computer.
    service().replace("POST", "/v1/public/pharmacy/auth/logout", FakeAnswer::dropped());
    waitForTask(notifier.signOut());
    EXPECT_FALSE(notifier.session().isSignedIn());
    EXPECT_FALSE(secureStore().values.contains(pharmacistKey));
}

// Shows the dispensing screen in a window, with the sign-in browser replaced by a network manager.
// open() must run before loaded(), openLosingFirstAnswer() being the exception since it opens the
// screen itself; the helpers read the screen pointer that open() sets.
class PharmacyDispenseTest : public ScreenTest
{
protected:
    // The override, the Google answer and the window size are put in place after the base setup
    // and before any open(), so a screen meets them from its first read.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The system browser, standing in for the pharmacist: it follows the dashboard's sign-in (the
        // development service's stand-in, which sends it back to this program with the demo token).
        scope().overrideWith(desktopBrowserLoginProvider, [this](ProviderScope&) {
            // Nothing leaves the program: the callback notes the address for later checks and
            // fetches it from the service under test, whose origin is given as the place to sign
            // in.
            return std::make_unique<DesktopBrowserLogin>(
                DesktopBrowserLogin::Options { service().origin(), [this](const QUrl& url) {
                                                  opened.append(url);
                                                  browserReplies.append(browser.get(QNetworkRequest(url)));
                                                  return true;
                                              } });
        });
        // The demo service keeps Google sign-in off for the clinic login; the pharmacist's page needs it on.
        service().replace("GET", "/v1/auth/google/config",
            FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "demo-google-client" } }));
        resizeWindow(1366, 768);
    }

    // QNetworkAccessManager leaves its replies to the caller, so they are deleted here, before the
    // base takes down its own part.
    void TearDown() override
    {
        qDeleteAll(browserReplies);
        ScreenTest::TearDown();
    }

    // Each call builds another screen and points the fixture at it, so a test that opens several
    // acts on the newest. The token is the one from the dispensing link.
    PharmacyDispenseScreen* open(const QString& token = QStringLiteral("demo-dispensa"))
    {
        screen = show(new PharmacyDispenseScreen(token));
        return screen;
    }

    // Serves after the first opening and after a confirmation alike. A prescription read earlier
    // could satisfy the first condition at once, so loading and submitting must be over too. It
    // gives false on a timeout; callers assert it before they use the prescription.
    bool loaded() const
    {
        return waitUntil([this] { return screen->dispense() && !screen->isLoading() && !screen->isSubmitting(); });
    }

    // A signed-in pharmacist on a page whose dispensations store and lose their first answer; the count stored.
    std::shared_ptr<int> openLosingFirstAnswer()
    {
        secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
        // The count is shared because it goes on rising after this function returns: the test
        // reads it once its own presses have been answered.
        std::shared_ptr<int> stored
            = storeLosingAnswers(service(), "POST", QStringLiteral("/v1/public/prescriptions/{token}/dispense"),
                [](const RecordedRequest&, int) { return QJsonObject {}; });
        open();
        return stored;
    }

    // Finds the visible row by its accessible name, or gives null while it is not drawn. Rows are
    // drawn again after a tick or a dispensing, so look the box up each time and do not keep the
    // pointer across such a change.
    QCheckBox* tick(const QString& name) const
    {
        for (QCheckBox* box : screen->findChildren<QCheckBox*>("dispenseItemCheck")) {
            if (box->accessibleName() == name && box->isVisible())
                return box;
        }
        return nullptr;
    }

    QNetworkAccessManager browser;
    // Filled by the browser callback and emptied of its objects in TearDown().
    QList<QNetworkReply*> browserReplies;
    QList<QUrl> opened;
    // Null until open() has run; later the screen opened last.
    PharmacyDispenseScreen* screen = nullptr;
};

TEST_F(PharmacyDispenseTest, APharmacistSignsInThroughTheBrowserAndDispenses)
{
    open();
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "Entre para dispensar"); }));
    grabToPng(&window(), "pharmacy_gate_1366");
    ASSERT_TRUE(click(screen, "Continuar com Google"));
    ASSERT_TRUE(loaded());
    // One click opens the browser once; the address is read only after this holds, since first()
    // needs an entry.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().path(), "/farmacia/entrar");
    // This test stored no token itself, so the value proves that the browser's way back into the
    // program worked.
    EXPECT_EQ(secureStore().values.value(pharmacistKey), "demo-farmaceutico");
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Maria Aparecida da Silva"); }));
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "CPF: 803.692.581-85"); }));
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Receita de 16/12/2026"); }));
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Renata Alves"); }));
    ASSERT_TRUE(waitUntil([this] { return tick("Paracetamol") != nullptr; }));
    EXPECT_TRUE(tick("Paracetamol")->isChecked()) << "every medication still to dispense starts ticked";
    const QWidget* header = findNamed<QWidget>(screen, "clinicLogoMark");
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->parentWidget()->findChildren<DividerLine*>().isEmpty())
        << "a divider under the clinic that issued it";
    EXPECT_EQ(findNamed<QLabel>(screen, "pharmacistCardMark")->property("iconName"), "badge");
    grabToPng(&window(), "pharmacy_dispense_1366");

    tick("Omeprazol")->click();
    // The default of true keeps an absent entry from passing as unticked: the wait ends only when
    // Omeprazol is present and false.
    ASSERT_TRUE(waitUntil([this] { return !screen->selected().value("Omeprazol", true); }));
    // The spaces around the text are there to be trimmed: "  lote 12  " must be sent as "lote 12".
    screen->notesField()->setPlainText(QStringLiteral("  lote 12  "));
    screen->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Dispensação registrada com sucesso!"); }));
    // The success notice does not mean that the page is ready; the prescription checked below is
    // the one on hand once loading and submitting have ended.
    ASSERT_TRUE(loaded());
    const auto sent = service().requestsTo("POST", "/v1/public/prescriptions/demo-dispensa/dispense");
    ASSERT_EQ(sent.size(), 1u);
    // The whole body is compared, so an extra field would fail as well. Omeprazol was unticked,
    // which leaves Paracetamol alone in the list.
    EXPECT_EQ(sent.front().json().toObject(),
        (QJsonObject { { "medications", QJsonArray { "Paracetamol" } }, { "notes", "lote 12" } }));
    EXPECT_EQ(sent.front().header("Authorization"), "Bearer demo-farmaceutico");
    EXPECT_TRUE(screen->dispense()->dispensed.contains("Paracetamol"));
    // The box is looked up twice and tested for null first, because the rows may be between two
    // drawings when the condition runs.
    ASSERT_TRUE(waitUntil([this] { return tick("Paracetamol") && !tick("Paracetamol")->isEnabled(); }));
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Já dispensado"); }));
    EXPECT_TRUE(tick("Omeprazol")->isChecked()) << "what is still open is ticked again";
    EXPECT_TRUE(screen->notesField()->toPlainText().isEmpty());
    ASSERT_TRUE(waitUntil([this] { return screen->history().size() == 2; }));

    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "pharmacy_dispense_1024");
    // Index 1 is the history tab.
    screen->tabs()->setCurrentIndex(1);
    settleLayouts();
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Paracetamol"); }));
    grabToPng(&window(), "pharmacy_history_1024");

    // Leaving must take the prescription off the page along with the token, since it shows a
    // patient's name and CPF.
    screen->signOut();
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "Entre para dispensar"); }));
    EXPECT_FALSE(screen->dispense());
    EXPECT_FALSE(secureStore().values.contains(pharmacistKey));
}

// Without Google sign-in on the service (or without its word) the gate says so instead of offering it.
TEST_F(PharmacyDispenseTest, TheGateSaysWhenGoogleSignInIsOff)
{
    struct Case
    {
        const char* name;
        FakeAnswer answer;
    };
    // A 503 counts as off too: as long as the service has not confirmed the sign-in, the page does
    // not offer it.
    const QList<Case> cases {
        { "off", FakeAnswer::json(QJsonObject { { "enabled", false } }) },
        { "no client id", FakeAnswer::json(QJsonObject { { "enabled", true }, { "client_id", "" } }) },
        { "unreadable", FakeAnswer::json(QJsonObject {}, 503) },
    };
    const QString off = QStringLiteral("Login com Google indisponível no momento.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the place of the enabled answer from SetUp() and has to precede open(), so that
        // the new screen reads this one.
        service().replace("GET", "/v1/auth/google/config", c.answer);
        open();
        // Waited for before the button is looked for. Earlier on, the button could be absent
        // simply because the setting had not been read yet.
        ASSERT_TRUE(waitUntil([&] { return shows(screen, off); }));
        EXPECT_EQ(button(screen, "Continuar com Google"), nullptr);
    }
    grabToPng(&window(), "pharmacy_gate_google_off_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "pharmacy_gate_google_off_1024");
}

// "Meu cadastro" keeps what was typed until the service saved it; dispensing waits for a complete profile.
TEST_F(PharmacyDispenseTest, AnIncompleteProfileIsCompletedBeforeDispensing)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("farmaceutico-novo"));
    open();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Complete seu cadastro"); }));
    // The button can be pressed with an incomplete profile: the press explains what is needed and
    // brings up the profile dialog, and no dispensing is sent, as the last check of this test
    // confirms.
    screen->confirmButton()->click();
    EXPECT_TRUE(notices().contains("Complete seu cadastro antes de dispensar."));
    PharmacistProfileDialog* dialog = nullptr;
    // The assignment inside the condition keeps the very dialog that ended the wait.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PharmacistProfileDialog>()) != nullptr; }));
    // The window shrinks while the dialog is already open, so the dialog has to adapt and not just
    // start at a fitting size.
    resizeWindow(1024, 700);
    // Lets the event loop run for a moment so that the resize is delivered before the layouts are
    // settled.
    QTest::qWait(20);
    settleLayouts();
    EXPECT_TRUE(window().geometry().contains(dialog->frameGeometry())) << "it fits a small window";
    grabToPng(dialog, "pharmacist_profile");
    // The spaces tell two rules apart: the field keeps " Paulo Lima " as typed after a failed
    // save, while the request carries "Paulo Lima".
    dialog->field("name")->setText(QStringLiteral(" Paulo Lima "));
    dialog->field("pharmacy_name")->setText(QStringLiteral("Farmácia Central"));
    service().replace(
        "PUT", "/v1/public/pharmacy/me", FakeAnswer::json(QJsonObject { { "message", "Tente mais tarde." } }, 503));
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tente mais tarde."); }))
        << notices().join(" | ").toStdString();
    // A QPointer becomes null when its object is destroyed. It shows first that the dialog
    // survived the failed save, and later that the successful one closed and deleted it; a plain
    // pointer could tell neither.
    QPointer<PharmacistProfileDialog> alive(dialog);
    ASSERT_TRUE(alive && alive->isVisible());
    EXPECT_EQ(alive->field("name")->text(), " Paulo Lima ");

    service().replace("PUT", "/v1/public/pharmacy/me",
        FakeAnswer::json(QJsonObject { { "pharmacist",
            QJsonObject {
                { "name", "Paulo Lima" }, { "pharmacy_name", "Farmácia Central" }, { "profile_complete", true } } } }));
    ASSERT_TRUE(click(alive, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    const auto saved = service().requestsTo("PUT", "/v1/public/pharmacy/me");
    // The refused save was a PUT as well, so back() is used to reach the one sent last.
    EXPECT_EQ(saved.back().json().toObject().value("name"), "Paulo Lima");
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "Paulo Lima"); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/public/prescriptions/demo-dispensa/dispense").empty())
        << "saving does not dispense by itself";
}

// A profile save whose answer was lost is told as unknown, goes again under its key, and left with "Cancelar"
// the page reads the pharmacist again: the service may hold the completed profile.
TEST_F(PharmacyDispenseTest, AProfileLeftAfterALostAnswerIsReadAgain)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("farmaceutico-novo"));
    open();
    ASSERT_TRUE(loaded());
    // Opens the profile dialog directly, with no press on the confirm button.
    screen->openSettings();
    PharmacistProfileDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PharmacistProfileDialog>()) != nullptr; }));
    dialog->field("name")->setText(QStringLiteral("Paulo Lima"));
    dialog->field("pharmacy_name")->setText(QStringLiteral("Farmácia Central"));
    // The account was already read when the session was restored, so a new read shows only as
    // growth beyond this number.
    const size_t reads = service().requestsTo("GET", "/v1/public/pharmacy/me").size();
    // Both rounds lose the answer after the service did the work. The fault is set anew each time,
    // and both saves send the same fields.
    for (int attempt = 0; attempt < 2; ++attempt) {
        service().injectFault("PUT", "/v1/public/pharmacy/me", { FakeFault::Kind::dropAfterWork });
        // In the second round this waits until the first save is over and the dialog accepts
        // another press.
        ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Salvar")->isEnabled(); }));
        ASSERT_TRUE(click(dialog, "Salvar"));
        ASSERT_TRUE(waitUntil([&] {
            // The notice of the first round may still be showing in the second, so the count is
            // needed too: 1 request after the first press, 2 after the second.
            return service().requestsTo("PUT", "/v1/public/pharmacy/me").size() == size_t(attempt + 1)
                && noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave);
        })) << noticesOn(*dialog).join(" | ").toStdString();
    }
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", "/v1/public/pharmacy/me"));
    // Guards the two at() calls below, which must not go past the end.
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.at(0), keys.at(1)) << "the retry is the same save";
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/public/pharmacy/me").size() > reads; }));
    // The page received no successful answer to a save, so the name can come only from the new
    // read of what the service had stored.
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Paulo Lima"); }));
    EXPECT_TRUE(screen->isVisible()) << "still signed in";
}

// The notes start as one line and grow with what is typed, up to three; past them they scroll.
TEST_F(PharmacyDispenseTest, TheNotesGrowUpToThreeLines)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    open();
    ASSERT_TRUE(loaded());
    QPlainTextEdit* notes = screen->notesField();
    // Lines stand at the font's fractional spacing, rounded up as a whole.
    const qreal line = QFontMetricsF(notes->font()).lineSpacing();
    // The height with one line, frame and margins included; the expected heights are built on it,
    // so the style's own measures need not be known.
    const int empty = notes->height();
    // Takes the rounded single line off and puts the rounded total on. With a spacing of 16.5, two
    // lines give 33 - 17 = 16 more pixels and three give 50 - 17 = 33; rounding each line by
    // itself would expect 17 and 34 and fail.
    const auto linesHigh = [&](int lines) { return empty + int(std::ceil(lines * line)) - int(std::ceil(line)); };
    notes->setPlainText(QStringLiteral("lote 12\nvalidade 2027"));
    ASSERT_TRUE(waitUntil([&] { return notes->height() == linesHigh(2); })) << notes->height() << " from " << empty;
    // Four lines are set while the height of three is expected, which shows the limit.
    notes->setPlainText(QStringLiteral("lote 12\nvalidade 2027\n2 caixas\nsem receita retida"));
    ASSERT_TRUE(waitUntil([&] { return notes->height() == linesHigh(3); })) << "three lines at most";
}

// A history that could not be read is not an empty one: it says so and reads again on request.
TEST_F(PharmacyDispenseTest, AHistoryThatFailedToLoadSaysSoAndTriesAgain)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    // Put in place before open(), so that the first read of the history is the one that fails.
    service().replace("GET", "/v1/public/pharmacy/dispensations",
        FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar." } }, 503));
    open();
    ASSERT_TRUE(loaded());
    screen->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(waitUntil([this] { return findNamed<QWidget>(screen, "dispenseHistoryFailed") != nullptr; }));
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Serviço fora do ar."); }));
    // Checked after the failure text has appeared, when the tab has settled on what it shows.
    EXPECT_FALSE(shows(screen,
        "Você ainda não registrou nenhuma dispensação.\nAs confirmações feitas na sua conta "
        "aparecem nesta lista."));

    // The retry gets a readable answer with no entries, the one situation in which the text for an
    // empty history is right.
    service().replace(
        "GET", "/v1/public/pharmacy/dispensations", FakeAnswer::json(QJsonObject { { "data", QJsonArray {} } }));
    ASSERT_TRUE(click(screen, "Tentar novamente"));
    EXPECT_TRUE(waitUntil([this] {
        return shows(screen,
            "Você ainda não registrou nenhuma dispensação.\nAs confirmações feitas na sua conta aparecem nesta lista.");
    })) << "read now, and truly empty";
}

TEST_F(PharmacyDispenseTest, AnInvalidOrUnknownLinkSaysSo)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    open(QString());
    ASSERT_TRUE(waitUntil([this] { return screen->error().has_value(); }));
    EXPECT_EQ(*screen->error(), "Link de dispensação inválido.");
    // An empty token would leave two slashes in a row in the path. No such request means that the
    // link was turned down before the service was asked.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/public/prescriptions//dispense").empty());
    // A new screen starts without the earlier error, so the wait below cannot end on the message
    // of the empty link.
    open(QStringLiteral("link-que-nao-existe"));
    ASSERT_TRUE(waitUntil([this] { return screen->error().has_value(); }));
    EXPECT_EQ(*screen->error(), "Receita não encontrada ou link inválido.");
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Receita não encontrada ou link inválido."); }));
}

TEST_F(PharmacyDispenseTest, AFullyDispensedPrescriptionCannotBeConfirmedAgain)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    // {token} stands for the link's token in the route. The only medication is also listed as
    // dispensed, so nothing is left to tick, and the answer names no clinic.
    service().replace("GET", "/v1/public/prescriptions/{token}/dispense",
        FakeAnswer::json(
            QJsonObject { { "prescription", QJsonObject { { "medications", QJsonArray { "Amoxicilina" } } } },
                { "dispensed_medications", QJsonArray { "Amoxicilina" } } }));
    open();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(
        waitUntil([this] { return shows(screen, "Todos os medicamentos desta receita já foram dispensados."); }));
    // Disabled, unlike with an incomplete profile, where the button stays active in order to
    // explain itself.
    EXPECT_FALSE(screen->confirmButton()->isEnabled());
    EXPECT_EQ(screen->confirmButton()->text(), "Receita já dispensada");
    EXPECT_TRUE(waitUntil([this] { return shows(screen, "Clínica"); })) << "no clinic name, the generic one";
}

// The notes are emptied once the dispensing is stored, so they take nothing typed until the answer; a refused
// dispensing keeps them for another try.
TEST_F(PharmacyDispenseTest, NotesTakeNoTypingWhileTheDispensingIsOnItsWay)
{
    using namespace std::chrono_literals;
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    open();
    ASSERT_TRUE(loaded());
    QPlainTextEdit* notes = screen->notesField();
    // Types the notes, confirms, and goes on typing while the request is under way. The later text
    // must not arrive: with "lote 12" the field still reads "lote 12". An ASSERT in here leaves
    // the lambda and not the test.
    const auto confirmAndTypeMore = [&](const QString& text) {
        notes->setFocus();
        type(notes, text);
        screen->confirmButton()->click();
        // Checked without waiting: the click itself must start the submission, or there would be a
        // gap in which typing still gets through.
        ASSERT_TRUE(screen->isSubmitting());
        EXPECT_TRUE(waitUntil([this] { return screen->confirmButton()->text().isEmpty(); }))
            << "a turning arc stands in place of the label";
        EXPECT_FALSE(screen->confirmButton()->icon().isNull());
        type(notes, QStringLiteral(", validade 2027"));
        EXPECT_EQ(notes->toPlainText().toStdString(), text.toStdString());
    };

    // Omeprazol is left for the second dispensing.
    ASSERT_TRUE(waitUntil([this] { return tick("Omeprazol") != nullptr; }));
    tick("Omeprazol")->click();
    ASSERT_TRUE(waitUntil([this] { return !screen->selected().value("Omeprazol", true); }));
    // The delay keeps the dispensing under way long enough for the label, the icon and the typing
    // to be checked; a prompt answer could end it first.
    service().injectFault("POST", "/v1/public/prescriptions/demo-dispensa/dispense", { FakeFault::Kind::late, 3000ms });
    confirmAndTypeMore(QStringLiteral("lote 12"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Dispensação registrada com sucesso!"); }));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(notes->toPlainText().isEmpty());
    // Checked apart from the text, because an emptied field that stayed locked would look the
    // same.
    EXPECT_FALSE(notes->isReadOnly());
    EXPECT_EQ(screen->confirmButton()->text(), "Confirmar dispensação");

    // Delayed like the first one, so that the same checks run on a dispensing that ends in a
    // refusal.
    service().replace("POST", "/v1/public/prescriptions/{token}/dispense",
        FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500).after(3000ms));
    confirmAndTypeMore(QStringLiteral("lote 13"));
    // The success notice of the first dispensing may still be listed, so the end of this one is
    // told by the submission being over.
    ASSERT_TRUE(loaded());
    EXPECT_EQ(notes->toPlainText().toStdString(), "lote 13");
    EXPECT_FALSE(notes->isReadOnly());
}

// Tab walks the page as it reads: the medications, then "Editar" of the pharmacist, the notes and the confirm
// button; also once the rows were drawn again after a dispensing.
TEST_F(PharmacyDispenseTest, TabWalksTheMedicationsBeforeTheNotesAndTheConfirmButton)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    open();
    ASSERT_TRUE(loaded());
    // Gives a result with a message, so a failure names the widget that is out of place. The list
    // holds the medications still open, in the order they are read.
    const auto inReadingOrder = [this](const QStringList& open) -> ::testing::AssertionResult {
        QList<QWidget*> order;
        for (const QString& name : open) {
            // A dispensed row is disabled and takes no focus, so each row named here must be both
            // drawn and enabled before the order is taken.
            if (!waitUntil([&] { return tick(name) && tick(name)->isEnabled(); }))
                return ::testing::AssertionFailure() << name.toStdString() << " is not drawn";
            order.append(tick(name));
        }
        if (!waitUntil([this] { return button(screen, "Editar") != nullptr; }))
            return ::testing::AssertionFailure() << "no \"Editar\"";
        order << button(screen, "Editar") << screen->notesField() << screen->confirmButton();
        // The stops of the whole window are taken. Others may come before the first medication,
        // for which being present is enough.
        const QList<QWidget*> stops = tabStops(&window());
        for (qsizetype i = 0; i < order.size(); ++i) {
            if (!stops.contains(order[i]))
                return ::testing::AssertionFailure() << describe(order[i]).toStdString() << " is not reached";
            // Each widget must come directly after the one before it: if "Editar" is stop 7, the
            // notes must be stop 8. A stray stop in between fails as much as a wrong order.
            if (i > 0 && stops.indexOf(order[i]) != stops.indexOf(order[i - 1]) + 1)
                return ::testing::AssertionFailure()
                    << describe(order[i]).toStdString() << " does not follow " << describe(order[i - 1]).toStdString();
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(inReadingOrder({ QStringLiteral("Paracetamol"), QStringLiteral("Omeprazol") }));
    // Space on a row draws the rows again; the focus stays on that medication for the next Tab.
    ASSERT_TRUE(tabTo(&window(), tick("Paracetamol")));
    QTest::keyClick(tick("Paracetamol"), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return !screen->selected().value("Paracetamol", true); }));
    // Looked up again because the box that took the key may have been replaced; the focus must
    // have passed to the new one.
    ASSERT_TRUE(waitUntil([this] { return tick("Paracetamol") && tick("Paracetamol")->hasFocus(); }));
    // Ticks Paracetamol again, so that it is dispensed below and Omeprazol stays open. The wait
    // after it defaults to false, so that an absent entry does not pass as ticked.
    QTest::keyClick(tick("Paracetamol"), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return screen->selected().value("Paracetamol", false); }));
    tick("Omeprazol")->click();
    ASSERT_TRUE(waitUntil([this] { return !screen->selected().value("Omeprazol", true); }));
    screen->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Dispensação registrada com sucesso!"); }));
    ASSERT_TRUE(loaded());
    // Paracetamol is dispensed by now, so the walk starts at Omeprazol and goes on to the same
    // three widgets.
    EXPECT_TRUE(inReadingOrder({ QStringLiteral("Omeprazol") })) << "after the page was drawn again";
}

// A dispensing that did not go through reads the prescription again, but what the pharmacist unticked stays
// unticked: pressing again must not hand over a medication they left out.
TEST_F(PharmacyDispenseTest, AFailedDispensingKeepsThePharmacistsTicks)
{
    struct Case
    {
        const char* name;
        FakeAnswer answer;
    };
    const QList<Case> cases {
        { "refused", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 500) },
        { "lost", FakeAnswer::dropped() },
    };
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    // The prescription is read at the same path to which the dispensing is posted; the method
    // tells the two apart.
    const QString reads = QStringLiteral("/v1/public/prescriptions/demo-dispensa/dispense");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("POST", "/v1/public/prescriptions/{token}/dispense", c.answer);
        // A new screen for each case starts with every open medication ticked, so the unticking of
        // the earlier case does not carry over.
        open();
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(waitUntil([this] { return tick("Omeprazol") != nullptr; }));
        tick("Omeprazol")->click();
        ASSERT_TRUE(waitUntil([this] { return !screen->selected().value("Omeprazol", true); }));
        // Counted before the press. The ticks say something only after the prescription has been
        // read again; without this count the check could look at the rows from before the failure.
        const size_t before = service().requestsTo("GET", reads).size();
        screen->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", reads).size() > before; }));
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(waitUntil([this] { return tick("Omeprazol") && tick("Paracetamol"); }));
        // Both boxes are checked: reading again must neither tick what was left out nor untick
        // what was chosen.
        EXPECT_FALSE(tick("Omeprazol")->isChecked());
        EXPECT_TRUE(tick("Paracetamol")->isChecked());
    }
}

// A dispensing whose answer was lost says it is unknown and goes again under its key, so it is recorded once;
// the next dispensing is one of its own.
TEST_F(PharmacyDispenseTest, ADispensingWhoseAnswerWasLostIsRecordedOnce)
{
    secureStore().values.insert(pharmacistKey, QStringLiteral("demo-farmaceutico"));
    const QString route = QStringLiteral("/v1/public/prescriptions/{token}/dispense");
    // The count tells how many dispensings were stored, which can be fewer than the requests
    // received.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", route, [](const RecordedRequest&, int) { return QJsonObject {}; });
    open();
    ASSERT_TRUE(loaded());
    screen->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(loaded());
    // Pressed with the same ticks and notes, so this is a retry of the unconfirmed dispensing and
    // goes under the key already used.
    screen->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Dispensação registrada com sucesso!"); }));
    ASSERT_TRUE(loaded());
    // Two requests, one stored: the service recognised the key and answered the second without
    // recording it again.
    EXPECT_EQ(*stored, 1);
    // The content is the same once more. What separates this press from the retry is the answer
    // received in between, so the new key comes from that and not from a change in the data.
    screen->confirmButton()->click();
    // Waits for the count, since the success notice of the second press could end a wait for the
    // notice at once.
    ASSERT_TRUE(waitUntil([&stored] { return *stored == 2; }));
    const QList<QByteArray> keys
        = idempotencyKeys(service().requestsTo("POST", "/v1/public/prescriptions/demo-dispensa/dispense"));
    // The first try, its retry and the new dispensing, in the order they were sent.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(0), keys.at(1));
    EXPECT_NE(keys.at(1), keys.at(2)) << "a dispensing the service answered is over";
}

// After a lost answer, a dispensing with other notes is another one: it is not answered with the first one's
// result, and the service records it.
TEST_F(PharmacyDispenseTest, ADifferentDispensingAfterALostAnswerIsSentAsANewOne)
{
    const std::shared_ptr<int> stored = openLosingFirstAnswer();
    ASSERT_TRUE(loaded());
    screen->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(loaded());
    QPlainTextEdit* notes = screen->notesField();
    notes->setFocus();
    // The first dispensing went without notes. This text changes the content, which is enough to
    // make it a different dispensing even though the first is still unconfirmed.
    type(notes, QStringLiteral("lote 14"));
    screen->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Dispensação registrada com sucesso!"); }));
    // The first was stored before its answer was lost, and this one adds to it. Sent under the old
    // key, it would have been answered as the first and the count would have stayed at 1.
    EXPECT_EQ(*stored, 2);
    const QList<QByteArray> keys
        = idempotencyKeys(service().requestsTo("POST", "/v1/public/prescriptions/demo-dispensa/dispense"));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys.at(0), keys.at(1));
}

} // namespace
