// The public payment page as a patient uses it, without signing in, against the development service: the
// method picker, the Pix state watched every 6 s until it is paid, a late read that must not bring the picker
// back, the card and boleto states, and links that are wrong or do not load.

#include "core/api/api_call_log.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payment_account/screens/public_payment_screen.h"

#include "manual_clock.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs the public payment screen on a clock that moves only when a test advances it and a desktop
// that records the addresses it is asked to open. The reads of a charge are counted at two points:
// reads() counts requests the service has received, answeredReads() counts the ones the client has
// logged. tick() relies on the gap between the two to know when a poll has really finished.
class PublicPaymentTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Both overrides go in before any test body builds a page, so the screen finds the manual
        // clock and the recording desktop from its first read on.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1024, 700);
    }

    PublicPaymentScreen* openPage(const QString& token)
    {
        auto* page = show(new PublicPaymentScreen(token));
        // Waits for the first read to settle into any view other than loading. The check is not
        // fatal because a fatal one needs a void function; after a timeout the page is still
        // returned and the caller's own check on the view reports the rest.
        EXPECT_TRUE(waitUntil([page] { return page->state().view() != PublicPaymentState::View::loading; }));
        return page;
    }

    // The code is both the end of the button's object name and the value the page posts as
    // `method`, so "pix" finds the button whose click sends {"method": "pix"}.
    QPushButton* method(PublicPaymentScreen* page, const QString& code)
    {
        return findNamed<QPushButton>(page, QStringLiteral("publicPaymentMethod-") + code);
    }

    // Counts the demo-link path alone. A test that opens another token gets no help from this
    // count, nor from tick(), which is built on it.
    int reads() { return int(service().requestsTo("GET", "/v1/public/patient-charges/demo-link").size()); }

    // Moves the poll one tick and waits for the read it starts to come back. A read leaves on the tick but
    // reaches the service a moment later, later still on a loaded machine: one that is due is waited for as
    // long as it takes, one that is not is given a moment to show it does not leave.
    void tick(bool readDue)
    {
        // Taken before the clock moves, so a read that leaves on this very tick already counts as
        // new.
        const int before = reads();
        clock.advance(std::chrono::seconds(6));
        const auto left = [this, before] { return reads() > before; };
        // A due read that does not come within the wait is a failure. One that is not due ends the
        // helper after 1.5 s without a read; if a read does leave, the helper goes on and the
        // caller's comparison of counts catches it.
        if (readDue)
            EXPECT_TRUE(waitUntil(left)) << "the tick reads the charge";
        else if (!waitUntil(left, std::chrono::milliseconds(1500)))
            return;
        // A request that reached the service has not yet changed the page. This waits until the
        // client has logged as many answers as the service got requests, then lets queued events
        // run, so the caller sees the state after the read.
        waitUntil([this] { return answeredReads() >= reads(); });
        QCoreApplication::processEvents();
    }

    // Matches by prefix, so reads of every token count, and the POST that pays does not because
    // its entry starts with another verb.
    int answeredReads() const
    {
        int answered = 0;
        for (const QString& entry : readProvider(apiCallLogProvider).entries())
            answered += entry.startsWith(QStringLiteral("GET /v1/public/patient-charges")) ? 1 : 0;
        return answered;
    }

    ManualClock clock;
    RecordingDesktopService desktop;
};

} // namespace

TEST_F(PublicPaymentTest, APatientPicksPixAndThePageConfirmsThePaymentByItself)
{
    PublicPaymentScreen* page = openPage(QStringLiteral("demo-link"));
    ASSERT_EQ(page->state().view(), PublicPaymentState::View::choosing);
    EXPECT_TRUE(shows(page, QString::fromUtf8("Clínica Demonstração")));
    // The space between R$ and the amount is a non-breaking one (U+00A0); an ordinary space would
    // not match the text on the page.
    EXPECT_TRUE(shows(page, QString::fromUtf8("R$\u00a0180,00")));
    EXPECT_TRUE(shows(page, QStringLiteral("Como você prefere pagar?")));
    for (const char* code : { "pix", "credit_card", "boleto" })
        EXPECT_TRUE(method(page, QLatin1String(code))) << code;
    EXPECT_TRUE(shows(page, QStringLiteral("Em até 3x")));
    auto* installments = findNamed<AppSelectField>(page, "publicPaymentInstallments");
    ASSERT_TRUE(installments);
    // Index 2 is the third option: 180,00 in three parts is 60,00 each.
    EXPECT_EQ(installments->options().value(2).label, QString::fromUtf8("3x de R$\u00a060,00"));
    grabToPng(&window(), "public_payment_picker_1024");
    resizeWindow(1366, 768);
    settleLayouts();
    grabToPng(&window(), "public_payment_picker_1366");

    // The picker is not watched: nothing is fixed yet.
    const int first = reads();
    tick(false);
    EXPECT_EQ(reads(), first);

    method(page, "pix")->click();
    ASSERT_TRUE(waitUntil([page] { return page->state().view() == PublicPaymentState::View::waiting; }));
    // The whole body is compared, so a Pix choice must not carry the instalments, although their
    // select is on the same picker.
    EXPECT_EQ(service().requestsTo("POST", "/v1/public/patient-charges/demo-link/pay").back().json().toObject(),
        QJsonObject({ { "method", "pix" } }));
    EXPECT_TRUE(findNamed<QLabel>(page, "publicPaymentQr"));
    EXPECT_TRUE(button(page, QStringLiteral("Copiar código Pix")));
    grabToPng(&window(), "public_payment_pix");

    // Paid on the third read after paying; then no more reads.
    tick(true);
    tick(true);
    // Checked after two ticks, so a page that confirmed the payment too early would fail here and
    // not pass unnoticed at the third.
    EXPECT_EQ(page->state().view(), PublicPaymentState::View::waiting);
    tick(true);
    ASSERT_TRUE(waitUntil([page] { return page->state().view() == PublicPaymentState::View::paid; }));
    EXPECT_TRUE(shows(page, QStringLiteral("Pagamento confirmado. Obrigado!")));
    const int done = reads();
    tick(false);
    EXPECT_EQ(reads(), done);
}

// A choice whose answer was lost (the service made the Pix) is told as unknown, not as refused, and the page reads
// the charge again to show what the service holds.
TEST_F(PublicPaymentTest, AChoiceWhoseAnswerWasLostShowsWhatTheServiceMade)
{
    PublicPaymentScreen* page = openPage(QStringLiteral("demo-link"));
    ASSERT_EQ(page->state().view(), PublicPaymentState::View::choosing);
    // The fault lets the service do its work and then loses the answer, so the charge already has
    // its Pix when the page asks again.
    service().injectFault("POST", "/v1/public/patient-charges/demo-link/pay", { FakeFault::Kind::dropAfterWork });
    method(page, "pix")->click();
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(
        noticesOn(window()).contains(QString::fromUtf8("Não foi possível iniciar o pagamento. Tente de novo.")));
    // The clock is never advanced in this test, so the change to waiting has to come from a read
    // the page starts itself after the lost answer, not from the poll.
    ASSERT_TRUE(waitUntil([page] { return page->state().view() == PublicPaymentState::View::waiting; }));
    EXPECT_TRUE(button(page, QStringLiteral("Copiar código Pix")));
}

TEST_F(PublicPaymentTest, AReadThatLeftBeforeThePaymentNeverBringsThePickerBack)
{
    // A charge without a billing type shows the picker and is still watched; one of its reads answers late.
    int served = 0;
    // Read 1 opens the page and answers at once. Read 2 is the poll's and is held for 400 ms, long
    // enough for the payment to be made while it is still on its way.
    service().replace("GET", "/v1/public/patient-charges/{token}", [&served](const RecordedRequest&) {
        ++served;
        const QJsonObject charge { { "clinic_name", "Clínica" }, { "amount_cents", 5000 },
            { "methods", QJsonArray { "pix", "boleto" } } };
        FakeAnswer answer = FakeAnswer::json(charge);
        return served == 2 ? answer.after(std::chrono::milliseconds(400)) : answer;
    });
    // This answer carries a boleto line but no `hosted_url`, which is why the page later offers to
    // copy the line and has no button to open the boleto.
    service().replace("POST", "/v1/public/patient-charges/{token}/pay",
        FakeAnswer::json(QJsonObject {
            { "billing_type", "boleto" }, { "boleto_line", "23793.38128 60000" }, { "amount_cents", 5000 } }));
    PublicPaymentScreen* page = openPage(QStringLiteral("sem-tipo"));
    ASSERT_EQ(page->state().view(), PublicPaymentState::View::choosing);
    clock.advance(std::chrono::seconds(6));
    // The click must come after the second read has left with the old charge; clicking sooner
    // would not produce the overlap under test.
    ASSERT_TRUE(waitUntil([&served] { return served == 2; }));
    method(page, "boleto")->click();
    ASSERT_TRUE(waitUntil([page] { return page->state().view() == PublicPaymentState::View::waiting; }));
    // Without this wait the check below could run before the late answer arrived and would prove
    // nothing. Two logged answers mean the stale one, still without a billing type, has been
    // delivered.
    ASSERT_TRUE(waitUntil([this] { return answeredReads() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->state().view(), PublicPaymentState::View::waiting);
    EXPECT_TRUE(button(page, QStringLiteral("Copiar linha")));
    EXPECT_FALSE(button(page, QStringLiteral("Abrir boleto"))) << "no address to open";

    // The buttons take less inner room once the window narrows below 400, and get it back when it widens.
    for (const int width : { 380, 1024 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 700);
        settleLayouts();
        // The button is looked up again after each resize and not kept from the round before.
        ASSERT_TRUE(waitUntil([&] { return button(page, QStringLiteral("Copiar linha")) != nullptr; }));
        // At 380 the style must hold "8px" and at 1024 it must not. The match is on a substring,
        // so a wide style with 18px or 28px would count as narrow too.
        EXPECT_EQ(
            button(page, QStringLiteral("Copiar linha"))->styleSheet().contains(QStringLiteral("8px")), width < 400);
    }
}

TEST_F(PublicPaymentTest, PayingByCardOpensTheSecurePageWithTheInstalmentsChosen)
{
    PublicPaymentScreen* page = openPage(QStringLiteral("demo-link"));
    // The option is chosen by its visible label, which has to match to the character, non-breaking
    // space included.
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(page, "publicPaymentInstallments"), QString::fromUtf8("3x de R$\u00a060,00")));
    method(page, "credit_card")->click();
    ASSERT_TRUE(waitUntil([page] { return page->state().view() == PublicPaymentState::View::waiting; }));
    // The instalments travel as the number 3, not as the label or a text.
    EXPECT_EQ(service().requestsTo("POST", "/v1/public/patient-charges/demo-link/pay").back().json().toObject(),
        QJsonObject({ { "method", "credit_card" }, { "installments", 3 } }));
    // Waited for apart from the view, since the page may show the waiting state before the address
    // is handed to the desktop.
    ASSERT_TRUE(waitUntil([this] { return !desktop.opened.isEmpty(); }));
    EXPECT_TRUE(desktop.opened.first().toString().startsWith("https://pagar.exemplo/cartao/"));
    EXPECT_TRUE(button(page, QStringLiteral("Pagar com cartão")));
    EXPECT_TRUE(shows(page, QStringLiteral("Você digita os dados do cartão na página segura do pagamento.")));
}

TEST_F(PublicPaymentTest, OnlyAnUnknownLinkIsNotFoundAndAFailedReadCanBeTriedAgain)
{
    PublicPaymentScreen* unknown = openPage(QStringLiteral("nao-existe"));
    EXPECT_EQ(unknown->state().view(), PublicPaymentState::View::notFound);
    EXPECT_TRUE(shows(unknown, QString::fromUtf8("Cobrança não encontrada ou link inválido.")));
    // Trying again cannot help with a link the service does not know, so this view has no such
    // button, unlike the failed one below.
    EXPECT_FALSE(button(unknown, QStringLiteral("Tentar de novo")));
    grabToPng(&window(), "public_payment_not_found");

    // A 503 must lead to the failed view; only the unknown link above counts as not found.
    service().replace("GET", "/v1/public/patient-charges/{token}",
        FakeAnswer::json(QJsonObject { { "message", "fora do ar" } }, 503));
    PublicPaymentScreen* page = openPage(QStringLiteral("demo-link"));
    EXPECT_EQ(page->state().view(), PublicPaymentState::View::failed);
    grabToPng(&window(), "public_payment_failed");
    // Replaced before the click, so the retry itself gets the paid charge and the page goes from
    // failed to paid.
    service().replace("GET", "/v1/public/patient-charges/{token}",
        FakeAnswer::json(QJsonObject { { "paid", true }, { "amount_cents", 100 }, { "billing_type", "pix" } }));
    ASSERT_TRUE(click(page, QStringLiteral("Tentar de novo")));
    ASSERT_TRUE(waitUntil([page] { return page->state().view() == PublicPaymentState::View::paid; }));
    const auto before = service().requestsTo("GET", "/v1/public/patient-charges/demo-link").size();
    clock.advance(std::chrono::seconds(12));
    EXPECT_EQ(service().requestsTo("GET", "/v1/public/patient-charges/demo-link").size(), before)
        << "a paid charge is never read again";
}

TEST_F(PublicPaymentTest, EveryButtonThatOpensThePaymentPageTellsWhenTheBrowserDidNot)
{
    // Each case pairs a charge with the button that should open its address; the second has an
    // empty boleto line and must still offer the button.
    struct Case
    {
        const char* token;
        const char* type;
        const char* line;
        const char* button;
    };
    const Case cases[] = {
        { "boleto-linha", "boleto", "23793.38128 60000", "Abrir boleto" },
        { "boleto-sem-linha", "boleto", "", "Abrir boleto" },
        { "cartao", "credit_card", "", "Pagar com cartão" },
    };
    // From here the desktop reports that nothing opened, which is what the notice depends on.
    desktop.opens = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // The charge already has a billing type, so the page starts in waiting and nothing has to
        // be picked first.
        const QJsonObject charge { { "clinic_name", "Clínica" }, { "amount_cents", 5000 }, { "billing_type", c.type },
            { "boleto_line", c.line }, { "hosted_url", "https://pagar.exemplo/c/1" } };
        service().replace("GET", "/v1/public/patient-charges/{token}", FakeAnswer::json(charge));
        PublicPaymentScreen* page = openPage(QString::fromUtf8(c.token));
        ASSERT_EQ(page->state().view(), PublicPaymentState::View::waiting);
        EXPECT_TRUE(clickTells(page, QString::fromUtf8(c.button), QStringLiteral("Não foi possível abrir o link.")));
        // Ends this round's page before the next charge is served, so no older page is left beside
        // the new one.
        delete page;
    }
}

TEST_F(PublicPaymentTest, ACardPaymentWhosePageDidNotOpenSaysSo)
{
    desktop.opens = false;
    PublicPaymentScreen* page = openPage(QStringLiteral("demo-link"));
    method(page, "credit_card")->click();
    // No open button is clicked here: choosing the card opens the address by itself, and that path
    // has to tell of the failure too.
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível abrir o link.")); }));
    // The desktop keeps the address even when it does not open, so this shows that an attempt was
    // really made.
    EXPECT_FALSE(desktop.opened.isEmpty());
}
