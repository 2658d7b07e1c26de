// Legal acceptance: the documents' text, the grace notice's rules, and the page and the transport's
// prompt driven as a user would against the development service.

#include "core/api/auth/auth_api.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/api/session_interceptors.h"
#include "core/api/unit/unit_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/geo/unavailable_geo_facility.h"
#include "features/auth/legal_acceptance_prompt.h"
#include "features/auth/legal_acceptance_screen.h"
#include "features/auth/models/legal_documents.h"

#include "cut_texts.h"
#include "fake_cameras.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_camera.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The title is built from the id, so a test finds the tick of document "a" as "Li e aceito
// Contrato a". The defaults give a document without grace that needs no signature.
QJsonObject legalTestDocument(const QString& id, const QJsonObject& grace = {}, bool signature = false)
{
    QJsonObject document { { "version_id", id }, { "title", QString("Contrato " + id) },
        { "content_html", "<p>Texto</p>" }, { "requires_signature", signature } };
    // An empty grace is left out altogether instead of being sent as an empty object, which is how
    // a document that cannot be postponed is described.
    if (!grace.isEmpty())
        document.insert("grace", grace);
    return document;
}

// Signed in as the demo user with two pending documents.
class LegalAcceptanceScreenTest : public ScreenTest
{
protected:
    // The position facility is replaced before a page is built, and the login waits until the
    // restore is over so that the two do not both work on the session.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue(geoFacilityProvider, static_cast<GeoFacility&>(m_geo));
        AuthNotifier& auth = scope().read(authProvider);
        waitUntil([&] { return !auth.isRestoring(); });
        EXPECT_TRUE(waitForTask(auth.login("termos@oravela.dev", "demo1234")));
    }

    // Replaces the status answer with these documents, in the order given. The marketing version
    // is there whatever the list holds, even when it is empty.
    void serveStatus(const JsonList& documents)
    {
        QJsonArray pending;
        for (const QJsonObject& document : documents)
            pending.append(document);
        service().replace("GET", "/v1/legal/status",
            FakeAnswer::json(QJsonObject { { "pending_mandatory", pending },
                { "marketing", QJsonObject { { "current_version_id", "mkt-1" } } } }));
    }

    // Finds a tick and does not click it. The text must match in full and the box be visible;
    // otherwise a failure is recorded and null returned.
    QCheckBox* tick(QWidget* root, const QString& text)
    {
        for (QCheckBox* box : root->findChildren<QCheckBox*>()) {
            if (box->text() == text && box->isVisible())
                return box;
        }
        ADD_FAILURE() << "no tick " << text.toStdString();
        return nullptr;
    }

    // No position on this machine: a signature goes with the "denied" map.
    UnavailableGeoFacility m_geo;
};

} // namespace

TEST(LegalDocumentsRules, PlainTextDecodesAnEscapedEntityOnlyOnce)
{
    // Paragraph ends become a blank line, <br> and </li> a line break, and breaks at the end are
    // dropped. In the second row "&amp;lt;" must stop at "&lt;", as a second pass would turn it
    // into "<". In the list row the opening tags add no break, so "outra" runs into "um".
    const struct
    {
        const char* html;
        const char* text;
    } cases[] = {
        { "<p>A &amp; B</p><p>Segundo</p><br/>", "A & B\n\nSegundo" },
        { "<p>&amp;lt;b&amp;gt;</p>", "&lt;b&gt;" },
        { "&lt;i&gt; e&nbsp;mais", "<i> e mais" },
        { "Linha<BR >outra<ul><li>um</li><li>dois</li></ul>", "Linha\noutraum\ndois" },
        { "<p>a</p><p></p><p></p><p>b</p>", "a\n\nb" },
    };
    // The HTML is printed on failure to tell which row it was.
    for (const auto& c : cases)
        EXPECT_EQ(LegalDocuments::plainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

TEST(LegalDocumentsRules, GraceReadsTheLongestWaitAndTheRemainingPostponements)
{
    const JsonList documents { legalTestDocument("a", { { "can_postpone", true }, { "unlock_seconds", 3.9 } }),
        legalTestDocument("b", { { "can_postpone", true }, { "unlock_seconds", 10 } }) };
    // The longest wait counts, not the sum: 3.9 and 10 give 10.
    EXPECT_EQ(LegalDocuments::unlockSeconds(documents), 10);
    EXPECT_TRUE(LegalDocuments::allPostponable(documents));
    // One document without grace is enough to rule out postponing the whole list.
    EXPECT_FALSE(LegalDocuments::allPostponable({ documents.first(), legalTestDocument("c") }));
    EXPECT_EQ(LegalDocuments::postponeLabel({ { "postpones_left", 1 } }), "Adiar (resta 1)");
    EXPECT_EQ(LegalDocuments::postponeLabel({ { "postpones_left", 2 } }), "Adiar (restam 2)");
    // A missing count reads as 0, which takes the plural form like 2 does.
    EXPECT_EQ(LegalDocuments::postponeLabel({}), "Adiar (restam 0)");
    // A deadline that is not a date gives an empty line rather than the raw text.
    EXPECT_EQ(LegalDocuments::deadlineLine({ { "deadline_at", "amanhã" } }), "");
}

TEST_F(LegalAcceptanceScreenTest, SeveralDocumentsAreAcceptedTogetherOnlyOnceAllAreTicked)
{
    // Built without a callback, the page reports its end through navigationRequested; the tests
    // that pass a callback get a bool instead.
    auto* screen = show(new LegalAcceptanceScreen());
    QSignalSpy navigation(screen, &LegalAcceptanceScreen::navigationRequested);
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Termos de uso (v4)"); }));
    EXPECT_TRUE(shows(screen, "Política de privacidade (v2)"));
    QAbstractButton* proceed = button(screen, "Continuar");
    ASSERT_NE(proceed, nullptr);
    tick(screen, "Li e aceito Termos de uso")->click();
    // One of two ticks is not enough, so the button has to stay locked until the second.
    EXPECT_FALSE(proceed->isEnabled());
    tick(screen, "Li e aceito Política de privacidade")->click();
    EXPECT_TRUE(proceed->isEnabled());
    proceed->click();
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/dashboard");
    // Marketing left unticked: only the versions go.
    const auto accepts = service().requestsTo("POST", "/v1/legal/accept");
    ASSERT_EQ(accepts.size(), 1u);
    // Compares the whole body, so an extra key for the marketing consent would fail here.
    EXPECT_EQ(accepts.front().json().toObject(),
        (QJsonObject { { "version_ids", QJsonArray { "termos-2026-03", "privacidade-2026-03" } } }));
    // The development service no longer lists them.
    const QJsonObject status = waitForTask(api().auth().getLegalStatus());
    EXPECT_TRUE(status.value("pending_mandatory").toArray().isEmpty());
}

TEST_F(LegalAcceptanceScreenTest, APhotoIsNeededToSignAndGoesWithADeniedPosition)
{
    serveStatus({ legalTestDocument("contrato-1", {}, true) });
    std::optional<QByteArray> photo;
    const StandInCamera camera(
        scope(), [&photo] { return photo ? CameraPhoto::taken(*photo) : CameraPhoto::noCamera(); });
    auto* screen = show(new LegalAcceptanceScreen([](bool) {}));
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Tirar foto e assinar") != nullptr; }));
    // Before the first try the photo notice, with its camera, says what will happen.
    auto* cameraIcon = screen->findChild<QLabel*>("legalPhotoNoticeIcon");
    ASSERT_NE(cameraIcon, nullptr);
    EXPECT_FALSE(cameraIcon->pixmap().isNull());
    EXPECT_TRUE(shows(screen,
        "Para assinar, tiramos uma foto do seu rosto pela câmera. Quando o navegador perguntar, clique em Permitir."));
    grabToPng(screen, "legal_acceptance_photo_notice");
    tick(screen, "Li e aceito Contrato contrato-1")->click();
    click(screen, "Tirar foto e assinar");
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "A foto não foi tirada. Escolha um jeito de seguir:"); }));
    // Without a photo the signature must not reach the service, although the document is ticked.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/legal/accept").empty());
    EXPECT_EQ(screen->findChild<QLabel*>("legalPhotoNoticeIcon"), nullptr) << "the camera help takes its place";

    // From here on the camera delivers. The tick from the first try still holds, so pressing the
    // button is enough.
    photo = QByteArray("jpeg");
    click(screen, "Tirar foto e assinar");
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/legal/accept").empty(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/legal/accept").front().json().toObject();
    // The bytes go out unchanged in base64: "jpeg" becomes "anBlZw==".
    EXPECT_EQ(body.value("contract_selfie_base64").toString(), QString::fromLatin1(QByteArray("jpeg").toBase64()));
    EXPECT_EQ(body.value("contract_geo").toObject(), (QJsonObject { { "status", "denied" } }));
}

// Through the camera dialog itself: without a camera, or when the user gives up at it, the camera help
// stays and nothing is sent; the photo taken goes as a JPEG of at most 1200 × 1200.
TEST_F(LegalAcceptanceScreenTest, ADocumentNeedingASignatureIsSignedWithThePhotoOfTheCamera)
{
    serveStatus({ legalTestDocument("contrato-1", {}, true) });
    FakeCameraDevices cameras(scope());
    // The devices are remembered before they are unplugged, so that the same ones can be plugged
    // in again for the second try.
    const QList<CameraDevice> plugged = cameras.cameras();
    cameras.unplugAll();
    auto* screen = show(new LegalAcceptanceScreen([](bool) {}));
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Tirar foto e assinar") != nullptr; }));
    tick(screen, "Li e aceito Contrato contrato-1")->click();
    click(screen, "Tirar foto e assinar");
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "A foto não foi tirada. Escolha um jeito de seguir:"); }));
    // With no device present the page goes to the camera help without trying to open one.
    EXPECT_EQ(cameras.openings(), 0);

    cameras.setCameras(plugged);
    click(screen, "Tirar foto e assinar");
    ASSERT_TRUE(cancelCameraDialog());
    // The button being enabled again shows that the cancelled try is over; checking for requests
    // earlier would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Tirar foto e assinar")->isEnabled(); }));
    EXPECT_TRUE(shows(screen, "A foto não foi tirada. Escolha um jeito de seguir:"));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/legal/accept").empty());

    click(screen, "Tirar foto e assinar");
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/legal/accept").empty(); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/legal/accept").front().json().toObject();
    // Decoding is forced to JPEG. Data in another format gives a null image, whose size of 0 × 0
    // fails the next check, so that check covers the format as well.
    const QImage selfie
        = QImage::fromData(QByteArray::fromBase64(body.value("contract_selfie_base64").toString().toLatin1()), "JPEG");
    EXPECT_EQ(selfie.size(), QSize(1200, 900));
    EXPECT_EQ(body.value("contract_geo").toObject(), (QJsonObject { { "status", "denied" } }));
    EXPECT_EQ(cameras.heldSource(), nullptr) << "the camera is released once the photo is taken";
}

TEST_F(LegalAcceptanceScreenTest, GraceButtonsWaitForTheCountdownThenPostponeEachDocument)
{
    // The waits are 0.5 and 1 second, and the page counts down the longer one. Only document "a"
    // carries a number of postponements, and its 2 is what the button shows.
    serveStatus(
        { legalTestDocument("a", { { "can_postpone", true }, { "unlock_seconds", 0.5 }, { "postpones_left", 2 } }),
            legalTestDocument("b", { { "can_postpone", true }, { "unlock_seconds", 1 } }) });
    // Declared ahead of the page because the callback writes to it by reference.
    bool result = false;
    auto* screen = show(new LegalAcceptanceScreen([&result](bool value) { result = value; }));
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Contrato a, Contrato b"); }));
    EXPECT_EQ(screen->secondsLeft(), 1);
    EXPECT_TRUE(shows(screen, "Os botões liberam em 1 s"));
    QAbstractButton* later = button(screen, "Adiar (restam 2)");
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->isEnabled());
    // Waits out the real countdown of about one second.
    ASSERT_TRUE(waitUntil([&] { return later->isEnabled(); }));
    later->click();
    ASSERT_TRUE(waitUntil([&] { return result; }));
    const auto postponed = service().requestsTo("POST", "/v1/legal/postpone");
    // One press sends one request per document, in the order of the list, so "b" is the second.
    ASSERT_EQ(postponed.size(), 2u);
    EXPECT_EQ(postponed.at(1).json().toObject().value("version_id").toString(), "b");
}

// The transport asks the page for an acceptance, then retries the refused request once.
TEST_F(LegalAcceptanceScreenTest, TheTransportsPromptAcceptsOrLogsOutAndTheRequestFollows)
{
    scope().overrideWith(legalAcceptancePromptProvider,
        [](ProviderScope&) { return std::make_unique<LegalAcceptancePrompt>(showLegalAcceptancePrompt); });
    show(new QWidget());
    bool accepted = false;
    // Both answers share the flag: the units are refused with 403 until the accept endpoint has
    // been called, so a retry succeeds only after a real acceptance.
    service().replace("GET", "/v1/units", [&accepted](const RecordedRequest&) {
        return accepted ? FakeAnswer::json(QJsonObject { { "units", QJsonArray {} } })
                        : FakeAnswer::json(QJsonObject { { "code", "legal_acceptance_required" } }, 403);
    });
    service().replace("POST", "/v1/legal/accept", [&accepted](const RecordedRequest&) {
        accepted = true;
        return FakeAnswer::json(QJsonObject { { "user", QJsonObject { { "id", 3 } } } });
    });

    // Accepting has to come first, since declining logs the user out and the second round would
    // have no session left to work with.
    for (const bool accept : { true, false }) {
        SCOPED_TRACE(accept ? "accept" : "decline");
        accepted = false;
        service().clearRequests();
        bool done = false;
        std::exception_ptr failure;
        // The request is left running with callbacks. Waiting for it here would block, because it
        // cannot finish before the prompt below has been answered.
        whileAlive(
            &window(), api().units().getUnits(), [&](JsonList) { done = true; },
            [&](std::exception_ptr error) {
                failure = error;
                done = true;
            });
        QWidget* prompt = nullptr;
        // A visible dialog alone is not enough: the wait goes on until its "Sair" button can be
        // found.
        ASSERT_TRUE(waitUntil([&] {
            prompt = visibleDialog<QWidget>({ &window() });
            return prompt && button(prompt, "Sair");
        }));
        ASSERT_TRUE(waitUntil([&] { return shows(prompt, "Termos de uso (v4)"); }));
        if (accept) {
            for (QCheckBox* box : prompt->findChildren<QCheckBox*>()) {
                // The prefix picks the ticks of the documents and leaves the marketing consent
                // alone.
                if (box->text().startsWith("Li e aceito"))
                    box->click();
            }
            click(prompt, "Continuar");
        } else {
            click(prompt, "Sair");
        }
        ASSERT_TRUE(waitUntil([&] { return done; }));
        // Accepting gives two requests, the refused one and its retry; declining leaves the
        // refused one alone.
        EXPECT_EQ(service().requestsTo("GET", "/v1/units").size(), accept ? 2u : 1u);
        // The caller sees an error exactly when the user declined; after an acceptance the first
        // 403 stays hidden from it.
        EXPECT_EQ(bool(failure), !accept);
        if (!accept) {
            EXPECT_FALSE(scope().read(authProvider).isAuthenticated());
            EXPECT_TRUE(service().requestsTo("POST", "/v1/legal/accept").empty());
        }
    }
}

// A load that fails or cannot be read leaves the page with its reason, another try and the way out; never a
// spinner without end.
TEST_F(LegalAcceptanceScreenTest, AFailedOrUnreadableLoadOffersRetryAndLeaving)
{
    struct Case
    {
        const char* name;
        FakeAnswer answer;
        // Set for the cases where the connection or the body breaks on its way; in the others the
        // answer itself is the trouble.
        std::optional<FakeFault> fault;
    };
    const QByteArray absurd = R"({"pending_mandatory": 1e300, "marketing": -1e300})";
    const Case cases[] = {
        { "service error", FakeAnswer::json(QJsonObject { { "message", "Server Error" } }, 500), {} },
        { "HTML page", FakeAnswer::text("<html>proxy</html>", 200, "text/html"), {} },
        { "connection lost", FakeAnswer::json(QJsonObject {}), FakeFault { FakeFault::Kind::dropAfterWork } },
        { "cut JSON", FakeAnswer::json(QJsonObject { { "pending_mandatory", QJsonArray {} } }),
            FakeFault { FakeFault::Kind::truncatedJson } },
        { "numbers where lists belong", FakeAnswer::text(absurd, 200, "application/json"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("GET", "/v1/legal/status", c.answer);
        // A few times: the transport may ask a read again by itself.
        if (c.fault)
            service().injectFault("GET", "/v1/legal/status", *c.fault, 3);
        bool left = false;
        auto* screen = show(new LegalAcceptanceScreen([&left](bool) { left = true; }));
        // Waits for either outcome, as one case may end through the callback without ever offering
        // another try.
        ASSERT_TRUE(waitUntil([&] { return button(screen, "Tentar novamente") != nullptr || left; }));
        if (left) {
            // Nothing pending was read: the page has nothing to ask.
            EXPECT_STREQ(c.name, "numbers where lists belong");
            // The page is finished in this case, so there is no retry to test.
            continue;
        }
        EXPECT_TRUE(shows(screen, "Não foi possível carregar os documentos legais. Tente novamente."));
        QAbstractButton* exit = button(screen, "Sair");
        ASSERT_NE(exit, nullptr);
        EXPECT_TRUE(exit->isEnabled());

        // Three faults were queued and the load may have used fewer. One left over would break the
        // retry below.
        service().clearFaults();
        serveStatus({ legalTestDocument("a") });
        click(screen, "Tentar novamente");
        // Searches by hand instead of with tick(), which would record a failure on each round
        // before the box appears.
        EXPECT_TRUE(waitUntil([&] {
            const QList<QCheckBox*> boxes = screen->findChildren<QCheckBox*>();
            return std::any_of(boxes.begin(), boxes.end(),
                [](const QCheckBox* box) { return box->isVisible() && box->text() == "Li e aceito Contrato a"; });
        }));
        EXPECT_EQ(button(screen, "Tentar novamente"), nullptr);
    }
}

// Numbers no reader can hold, in every numeric field of a document: the page still reads as text.
TEST_F(LegalAcceptanceScreenTest, AbsurdNumbersInTheDocumentsStillShowThePage)
{
    // Converting a double such as 1e300 straight to an int is undefined in C++, so these values
    // have to be caught before they become counts or seconds. The version ids are numbers here
    // too, where the other documents have strings.
    const QByteArray body
        = R"({"pending_mandatory": [{"version_id": 1e300, "title": "Contrato", "version_number": 1e300,
        "requires_signature": false, "grace": {"can_postpone": true, "unlock_seconds": -1e300,
        "postpones_left": 1e300, "deadline_at": 1e300}}], "marketing": {"current_version_id": -1e300}})";
    service().replace("GET", "/v1/legal/status", FakeAnswer::text(body, 200, "application/json"));
    auto* screen = show(new LegalAcceptanceScreen([](bool) {}));
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Contrato"); }));
    // A wait of -1e300 counts as no wait at all.
    EXPECT_EQ(screen->secondsLeft(), 0);
    // The 1e300 postponements fall back to 0, not to the largest number an int can hold.
    EXPECT_NE(button(screen, "Adiar (restam 0)"), nullptr);
}

// A long title and the marketing consent wrap onto more lines inside the card rather than being cut at its edge,
// and a click on the end of the label still ticks.
TEST_F(LegalAcceptanceScreenTest, LongTicksWrapInsteadOfBeingCut)
{
    QJsonObject document = legalTestDocument("termos-1");
    document.insert("title", "Termos de uso da plataforma, da política de privacidade e do tratamento de dados");
    serveStatus({ document });
    auto* screen = show(new LegalAcceptanceScreen([](bool) {}));
    ASSERT_TRUE(waitUntil([&] { return button(screen, "Continuar") != nullptr; }));
    // The sizes measured below hold only once the layouts have come to rest.
    settleLayouts();
    grabToPng(screen, "legal_acceptance_long_ticks");
    const QStringList texts { QStringLiteral("Li e aceito ") + document.value("title").toString(),
        QString::fromUtf8("Quero receber novidades, dicas e comunicações de marketing da Oravela") };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QCheckBox* box = tick(screen, text);
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->fontMetrics().horizontalAdvance(text), box->width()) << "the label needs more than one line";
        // The box must be as tall as its own text needs at the width it was given, or the last
        // line would be cut.
        EXPECT_GE(box->height(), box->heightForWidth(box->width()));
        EXPECT_GT(box->height(), box->fontMetrics().height() * 2);
        // The right edge is mapped to the page, so a box that sticks out of its parent is noticed
        // too.
        EXPECT_LE(box->mapTo(screen, QPoint(box->width(), 0)).x(), screen->width());
        // Four pixels in from the bottom right corner, which is on the last line and far from the
        // square of the tick.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() - 4));
        EXPECT_TRUE(box->isChecked());
    }
}

// The development service's contract: one document that needs a photo and may still be postponed. The grace
// notice says when it must be signed (on the clinic's clock) and keeps both buttons locked while counting down;
// at the common small window sizes nothing is cut.
TEST_F(LegalAcceptanceScreenTest, TheDemoContractOpensOnItsGraceNoticeWithTheDeadline)
{
    AuthNotifier& auth = scope().read(authProvider);
    // The fixture has already signed in with the account of the two plain documents, so that
    // session ends before the contract's account logs in.
    waitForTask(auth.logout());
    ASSERT_TRUE(waitForTask(auth.login("contrato@oravela.dev", "demo1234")));
    const QJsonObject status = waitForTask(api().auth().getLegalStatus());
    // The deadline is taken from the service's answer, so the expected line below follows whatever
    // date it gives.
    const QString deadline = status.value("pending_mandatory")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value("grace")
                                 .toObject()
                                 .value("deadline_at")
                                 .toString();
    const QDateTime due = QDateTime::fromString(deadline, Qt::ISODate);
    ASSERT_TRUE(due.isValid()) << deadline.toStdString();

    auto* screen = show(new LegalAcceptanceScreen());
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Contrato de uso"); }));
    EXPECT_TRUE(shows(
        screen, "Seu contrato de uso está pronto para assinatura. Você pode assinar agora ou adiar por alguns dias."));
    // The offset is in seconds: -180 minutes is UTC-3. The date can change with it, as a deadline
    // at 01:30 UTC falls at 22:30 on the day before.
    const QDateTime dueAtClinic = due.toOffsetFromUtc(-180 * 60);
    EXPECT_TRUE(shows(screen, "Prazo para assinar: " + dueAtClinic.toString("dd/MM/yyyy") + "."));
    // Checked as soon as the page appears, while the countdown still stands at its first value.
    EXPECT_TRUE(shows(screen, "Os botões liberam em 5 s"));
    for (const char* label : { "Assinar agora", "Adiar (restam 2)" }) {
        QAbstractButton* locked = button(screen, QString::fromUtf8(label));
        ASSERT_NE(locked, nullptr) << label;
        EXPECT_FALSE(locked->isEnabled()) << label;
    }
    // The countdown locks signing and postponing but leaves the way out open.
    EXPECT_TRUE(button(screen, "Sair")->isEnabled());
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        // Comparing with an empty list makes a failure print the texts that were cut.
        EXPECT_EQ(cutTextsUnder(screen), QStringList()) << size.width();
        grabToPng(screen, QStringLiteral("legal_grace_%1").arg(size.width()));
    }
}

// "Sair" pressed twice while the logout is on its way logs out once, and the page holds still meanwhile.
TEST_F(LegalAcceptanceScreenTest, SairPressedTwiceLogsOutOnce)
{
    // The slow answer keeps the logout under way while the button is pressed again.
    service().replace("POST", "/v1/auth/logout", FakeAnswer::json(QJsonObject {}).after(3s));
    auto* screen = show(new LegalAcceptanceScreen());
    QSignalSpy navigation(screen, &LegalAcceptanceScreen::navigationRequested);
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Termos de uso (v4)"); }));
    QAbstractButton* sair = button(screen, "Sair");
    sair->click();
    // Read straight after the click with no event loop in between, so the lock has to be set
    // within the click itself.
    EXPECT_FALSE(sair->isEnabled());
    EXPECT_FALSE(tick(screen, "Li e aceito Termos de uso")->isEnabled());
    // The second press is tried by keyboard and by click(), and a disabled button must ignore
    // both.
    QTest::keyClick(sair, Qt::Key_Space);
    sair->click();
    ASSERT_TRUE(waitUntil([&] { return navigation.count() == 1; }));
    EXPECT_EQ(navigation.value(0).value(0).toString(), "/login");
    // Counted after the page has navigated away, when a second logout would have been recorded as
    // well.
    EXPECT_EQ(service().requestsTo("POST", "/v1/auth/logout").size(), 1u);
    EXPECT_FALSE(scope().read(authProvider).isAuthenticated());
}

// The demo form with both documents and the marketing consent in the common small windows: nothing cut, and
// Tab walks every control into view down to "Sair".
TEST_F(LegalAcceptanceScreenTest, TheFullFormFitsSmallWindowsAndTabReachesSair)
{
    auto* screen = show(new LegalAcceptanceScreen());
    ASSERT_TRUE(waitUntil([&] { return shows(screen, "Termos de uso (v4)"); }));
    QAbstractButton* sair = button(screen, "Sair");
    ASSERT_NE(sair, nullptr);
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        settleLayouts();
        EXPECT_EQ(cutTextsUnder(screen), QStringList());
        // Starts the walk at the first document's tick, so that it runs through the form from
        // there.
        tick(screen, "Li e aceito Termos de uso")->setFocus(Qt::TabFocusReason);
        // The limit of 12 ends the walk if focus goes round without reaching "Sair"; the assertion
        // after the loop then reports it.
        for (int presses = 0; presses < 12 && QApplication::focusWidget() != sair; ++presses) {
            QWidget* stop = QApplication::focusWidget();
            ASSERT_NE(stop, nullptr);
            settleLayouts();
            // The whole control has to lie inside the window, so the page must have scrolled to it
            // when it took the focus.
            EXPECT_TRUE(window().rect().contains(QRect(stop->mapTo(&window(), QPoint()), stop->size())))
                << stop->metaObject()->className();
            QTest::keyClick(stop, Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), sair);
        settleLayouts();
        // The loop stops on reaching "Sair" without having checked it, so its place is checked
        // here.
        EXPECT_TRUE(window().rect().contains(QRect(sair->mapTo(&window(), QPoint()), sair->size())));
        grabToPng(&window(), QStringLiteral("legal_form_%1").arg(size.width()));
    }
}

// An acceptance or a postponement whose answer was lost may be stored (a postponement uses one of the user's few):
// the page says it cannot tell, and the button pressed again resends the first key, so the service records it
// once.
TEST_F(LegalAcceptanceScreenTest, AWriteWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    struct Case
    {
        const char* path;
        QJsonObject grace;
        const char* button;
        // Null where the button works without a tick, as postponing does.
        const char* tickFirst;
    };
    const Case cases[] = {
        { "/v1/legal/postpone", { { "can_postpone", true }, { "postpones_left", 2 } }, "Adiar (restam 2)", nullptr },
        { "/v1/legal/accept", {}, "Continuar", "Li e aceito Contrato a" },
    };
    // Outside the loop: the screen of a case stays until the next one replaces it.
    bool result = false;
    // Counts how often the service carried out the write, which can be less than the number of
    // requests it received.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        result = false;
        stored = 0;
        serveStatus({ legalTestDocument("a", c.grace) });
        service().replace("POST", c.path, [&](const RecordedRequest&) {
            ++stored;
            // Gives back the current user, so that the session stays as it was after the write.
            return FakeAnswer::json(
                QJsonObject { { "user", scope().read(authProvider).user().value_or(QJsonObject()) } });
        });
        // The service does the work and then drops the connection, so the write is stored while
        // the page gets no answer.
        service().injectFault("POST", c.path, FakeFault { FakeFault::Kind::dropAfterWork });
        auto* screen = show(new LegalAcceptanceScreen([&result](bool value) { result = value; }));
        ASSERT_TRUE(waitUntil([&] { return button(screen, c.button) != nullptr; }));
        if (c.tickFirst)
            tick(screen, c.tickFirst)->click();
        click(screen, c.button);
        ASSERT_TRUE(waitUntil([&] { return shows(screen, ErrorTexts::unconfirmedSave); }));
        // The page must not report success while the outcome is unknown.
        EXPECT_FALSE(result);
        click(screen, c.button);
        ASSERT_TRUE(waitUntil([&] { return result; }));
        // Two requests arrive but the handler runs once, because the service recognises the
        // repeated key. A fresh key on the second press would make this 2 and cost the user
        // another postponement.
        EXPECT_EQ(stored, 1);
        const auto sends = service().requestsTo("POST", c.path);
        ASSERT_EQ(sends.size(), 2u);
        // Checked separately, since two missing keys would also compare as equal.
        EXPECT_FALSE(sends[0].header("Idempotency-Key").isEmpty());
        EXPECT_EQ(sends[0].header("Idempotency-Key"), sends[1].header("Idempotency-Key"));
    }
}
