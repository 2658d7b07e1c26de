// The "Recebimentos" page as a clinic manager uses it, against the development service: the balance and what
// is on its way, a day anticipated, the automatic anticipation refused and then answered, the transfers page
// by page (a page older than a reload dropped), the charge of the address first, the account's states, the
// money actions, and receiving by Pix with keys and QR codes.

#include "app/app_screens.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "core/screens/screen_registry.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/screens/receipts_screen.h"
#include "features/payment_account/widgets/anticipate_dialog.h"
#include "features/payment_account/widgets/automatic_anticipation_card.h"
#include "features/payment_account/widgets/patient_payments_setup_state.h"
#include "features/payment_account/widgets/pay_pix_dialog.h"
#include "features/payment_account/widgets/pix_receive_dialog.h"
#include "features/payment_account/widgets/receipt_row_list.h"
#include "features/payment_account/widgets/receipts_balance_card.h"
#include "features/payment_account/widgets/receipts_section.h"
#include "features/payment_account/widgets/withdraw_dialog.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Fixture for the page's tests. Its helpers read what the lists hold from their records and rows,
// and act through clicks, so a test checks what the user can reach as well as what the page
// stores. Googletest builds a new fixture object for each test, so nothing recorded in one is seen
// by the next.
class ReceiptsScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Set before a test builds its page, so the links the page opens end up in
        // `desktop.opened`, where the tests read them, and no browser starts.
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        session();
    }

    // Opens the page and waits until its main load and its automatic anticipation are both in. The
    // last wait needs that block to have a value, so a test that makes it fail, or has no account,
    // has to use openPageWithoutSideBlocks() or the wait times out.
    ReceiptsScreen* openPage(const QString& chargeId = {})
    {
        auto* screen = show(new ReceiptsScreen(chargeId));
        // The page does not move the router itself, it emits the location it wants. This
        // connection does the shell's part; without it a click on "Configurar recebimentos" would
        // leave the router where it was. The page is also the context object, so the connection
        // ends with it.
        QObject::connect(screen, &ReceiptsScreen::navigationRequested, screen,
            [](const QString& location) { readProvider(appRouterProvider).go(location); });
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and do
        // not compile in a function that returns one. A timeout is reported and the test goes on
        // with the page as it is.
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().loading; }));
        // The optional blocks answer on their own.
        EXPECT_TRUE(waitUntil(
            [this] { return !service().requestsTo("GET", "/v1/financial/anticipations/automatic").empty(); }));
        // The recorded requests pile up over a test, so when a test opens a second page the wait
        // above is already satisfied by the first one. This wait looks at the new page's own
        // state.
        EXPECT_TRUE(waitUntil([screen] { return screen->state().autoAnticipation.has_value(); }));
        settleLayouts();
        return screen;
    }

    // The page once its main load answered, whatever it answered.
    ReceiptsScreen* openPageWithoutSideBlocks()
    {
        auto* screen = show(new ReceiptsScreen(QString()));
        QObject::connect(screen, &ReceiptsScreen::navigationRequested, screen,
            [](const QString& location) { readProvider(appRouterProvider).go(location); });
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().loading; }));
        settleLayouts();
        return screen;
    }

    static ReceiptRowList* rows(ReceiptsSection* section) { return section->rows(); }

    // The first row whose record has this status; -1 when none has.
    static int rowWithStatus(ReceiptsSection* section, const char* status)
    {
        // The index found in the records is also the index of the row on screen, so it can be
        // handed to rowAt() and actionPoint().
        const JsonList& records = rows(section)->records();
        for (int row = 0; row < records.size(); ++row) {
            if (records.at(row).value(u"status") == QLatin1String(status))
                return row;
        }
        return -1;
    }

    static QStringList ids(ReceiptsSection* section)
    {
        QStringList listed;
        // Keeps the order of the list, so comparing the result checks the sorting as well as the
        // contents.
        for (const QJsonObject& record : rows(section)->records())
            listed.append(record.value(u"id").toString());
        return listed;
    }

    // Clicks the button of `key` in a row, as a user would.
    static bool clickRowAction(ReceiptsSection* section, int row, const QString& key)
    {
        // The point is empty when the row does not offer that action. The result is then false and
        // nothing is clicked, which lets a caller assert that the button was there.
        const std::optional<QPoint> at = rows(section)->actionPoint(row, key);
        if (!at)
            return false;
        // The click goes to the viewport because an item view receives its mouse events there, and
        // not on the view itself.
        QTest::mouseClick(rows(section)->view()->viewport(), Qt::LeftButton, {}, *at);
        return true;
    }

    // Turns one of the development service's switches on or off in its store. A page sees the
    // change when it loads, so the switch is set before the page is opened, and put back before a
    // later page of the same test needs the usual account.
    void setSwitch(const char* name, bool on)
    {
        devService().store().update(
            QStringLiteral("demo_switches"), QStringLiteral("1"), { { QLatin1String(name), on } });
    }

    // Counts the balance reads since the test began, not since the last action. A test notes the
    // number first and compares afterwards: a higher one means that the page was read again, the
    // same one that it was not.
    size_t balanceReads() { return service().requestsTo("GET", "/v1/billing/patient-payments/balance").size(); }

    // The text has to equal a whole notice, since a string list is searched for an equal entry and
    // not for a part of one. A notice with the same text that is still on screen from an earlier
    // step satisfies the wait at once.
    bool noticeShown(const QString& text)
    {
        return waitUntil([&] { return noticesOn(window()).contains(text); });
    }

    RecordingDesktopService desktop;
};

} // namespace

TEST_F(ReceiptsScreenTest, TheAccountShowsItsBalanceAndWhatIsOnItsWay)
{
    ReceiptsScreen* screen = openPage();
    EXPECT_EQ(screen->scaffold()->status(), PageStatus::data);
    // The space after "R$" is a non-breaking one, U+00A0; an ordinary space would not compare
    // equal. The state holds the same balance in cents, 1845320.
    EXPECT_EQ(screen->balanceCard()->balanceText(), QString::fromUtf8("R$\u00a018.453,20"));
    EXPECT_TRUE(button(screen, QStringLiteral("Sacar")));
    EXPECT_TRUE(button(screen, QStringLiteral("Pagar Pix")));
    EXPECT_FALSE(screen->banner()->isVisible()) << "an approved account";
    EXPECT_TRUE(screen->automaticAnticipationCard()->isVisible());
    EXPECT_FALSE(screen->automaticAnticipationCard()->isOn());
    EXPECT_EQ(ids(screen->openChargesSection()), QStringList({ "ch1", "ch6" }));
    // Row 1 is "ch6", the paused charge. Nothing is highlighted here because the page was opened
    // without a charge id.
    EXPECT_EQ(rows(screen->openChargesSection())->rowAt(1).detail, "Pausada");
    EXPECT_FALSE(rows(screen->openChargesSection())->rowAt(0).highlighted);
    const ReceiptRowList* upcoming = rows(screen->upcomingSection());
    ASSERT_EQ(upcoming->records().size(), 4);
    EXPECT_EQ(upcoming->rowAt(0).date, "18/12/2026");
    EXPECT_EQ(upcoming->rowAt(0).title, QString::fromUtf8("2 cobranças"));
    EXPECT_EQ(upcoming->rowAt(0).textAction, "Antecipar");
    EXPECT_EQ(ids(screen->splitsSection()), QStringList({ "sp2", "sp1", "sp3" })) << "what needs attention first";
    // One page of transfers is 20 rows. The service holds more than that, which is why the button
    // for more is visible further down.
    EXPECT_EQ(rows(screen->transfersSection())->records().size(), 20);
    EXPECT_EQ(
        rows(screen->transfersSection())->rowAt(rowWithStatus(screen->transfersSection(), "processing")).badge->text,
        "No banco");
    EXPECT_TRUE(screen->moreTransfersButton()->isVisible());
    // front() is the request made while the page opened, so this fixes how the first page is asked
    // for: from offset 0, 20 at a time.
    EXPECT_EQ(service().requestsTo("GET", "/v1/billing/patient-payments/transfers").front().query.toString(),
        "offset=0&limit=20");
    settleLayouts();
    grabToPng(&window(), "receipts_1366");
    // At the smaller window size "Sacar" has to stay reachable, whichever of its two layouts the
    // balance card takes.
    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_TRUE(button(screen, QStringLiteral("Sacar")));
    settleLayouts();
    grabToPng(&window(), "receipts_1024");

    // A transfer's receipt and a charge's page open in the browser.
    ASSERT_TRUE(clickRowAction(screen->openChargesSection(), 0, QStringLiteral("open_charge")));
    ASSERT_TRUE(waitUntil([this] { return !desktop.opened.isEmpty(); }));
    EXPECT_EQ(desktop.opened.last(), QUrl(QStringLiteral("https://pagar.exemplo/ch1")));
    const int done = rowWithStatus(screen->transfersSection(), "done");
    ASSERT_GE(done, 0);
    ASSERT_TRUE(clickRowAction(screen->transfersSection(), done, QStringLiteral("receipt")));
    // The opened addresses add up over the test: the charge's page was the first, so the receipt
    // makes two. Waiting for the size keeps last() from still being the charge's address.
    ASSERT_TRUE(waitUntil([this] { return desktop.opened.size() == 2; }));
    EXPECT_TRUE(desktop.opened.last().toString().startsWith(u"https://comprovantes.exemplo/"));
    const int processing = rowWithStatus(screen->transfersSection(), "processing");
    ASSERT_GE(processing, 0);
    EXPECT_FALSE(rows(screen->transfersSection())->actionPoint(processing, QStringLiteral("receipt")))
        << "no receipt before the bank confirms";
}

// From 560 px inside the card the actions are buttons in a row; narrower, "Receber Pix" and two links.
TEST_F(ReceiptsScreenTest, TheMoneyActionsFollowTheCardsWidth)
{
    // The card stands alone in a plain widget with no layout, so its width is exactly what
    // resize() gives it and not what the page would leave for it.
    auto* card = new ReceiptsBalanceCard(show(new QWidget));
    card->setBalance(QStringLiteral("R$ 1,00"), true);
    card->show();
    const QMargins padding = card->layout()->contentsMargins();
    // The limit applies to the width inside the card, so the margins and both frame edges are
    // added to get the outer width. With margins of 16 on each side and a frame of 1, for example,
    // the outer width would be 560 + 32 + 2 = 594.
    const int around = padding.left() + padding.right() + 2 * card->frameWidth();
    card->resize(ReceiptsBalanceCard::wideWidth + around, 240);
    settleLayouts();
    EXPECT_TRUE(card->isWide()) << "exactly 560 is wide";
    EXPECT_TRUE(button(card, QStringLiteral("Sacar")));
    // Receiving and withdrawing are tonal, paying a Pix code outlined.
    EXPECT_EQ(button(card, QStringLiteral("Receber Pix"))->property("variant").toString(), u"tonal");
    EXPECT_EQ(button(card, QStringLiteral("Sacar"))->property("variant").toString(), u"tonal");
    // A dynamic property that was never set reads as an invalid QVariant, so an outlined button is
    // recognised by having no variant at all.
    EXPECT_FALSE(button(card, QStringLiteral("Pagar Pix"))->property("variant").isValid()) << "outlined";
    // One pixel less leaves 559 inside the card, the widest size that still counts as narrow.
    // Together with the check at 560 this pins the limit from both sides.
    card->resize(ReceiptsBalanceCard::wideWidth + around - 1, 240);
    settleLayouts();
    EXPECT_FALSE(card->isWide());
    EXPECT_TRUE(button(card, QStringLiteral("Sacar"))) << "now a link";
    EXPECT_TRUE(button(card, QStringLiteral("Receber Pix")));
    // It says what it is for: the account's keys, not a patient's charge.
    EXPECT_EQ(button(card, QStringLiteral("Receber Pix"))->toolTip(),
        u"Chaves Pix e QR Codes da conta. O Pix cai direto no saldo da clínica no Asaas.");
    settleLayouts();
    grabToPng(card, "receipts_balance_narrow");
    // Squeezed by the two links, the compact "Receber Pix" keeps one line and ends with an ellipsis.
    auto* compact = card->findChild<QPushButton*>(QStringLiteral("receiptsCompactReceivePix"));
    ASSERT_TRUE(compact);
    card->resize(300, 240);
    settleLayouts();
    EXPECT_TRUE(compact->text().endsWith(u'…')) << compact->text().toStdString();
    // The accessible name keeps the full words while the drawn text is cut, so a screen reader
    // still announces the whole action.
    EXPECT_EQ(compact->accessibleName(), u"Receber Pix");
    grabToPng(card, "receipts_balance_squeezed");
    // Back at the earlier width the full text has to return. That works only if the label is
    // shortened from the complete words each time, and not from what was last drawn.
    card->resize(ReceiptsBalanceCard::wideWidth + around - 1, 240);
    settleLayouts();
    EXPECT_EQ(compact->text(), u"Receber Pix");
    // The second argument tells whether there is money to move. With false, withdrawing and paying
    // are taken away altogether, and not just disabled.
    card->setBalance(QStringLiteral("R$ 0,00"), false);
    EXPECT_FALSE(button(card, QStringLiteral("Sacar")));
    EXPECT_FALSE(button(card, QStringLiteral("Pagar Pix")));
}

TEST_F(ReceiptsScreenTest, AnticipatingADayBringsItsFirstChargeToTheBalance)
{
    ReceiptsScreen* screen = openPage();
    // Taken once the page has finished opening, so the reads of the opening itself are not
    // mistaken for the reload after the anticipation.
    const size_t reads = balanceReads();
    ASSERT_TRUE(clickRowAction(screen->upcomingSection(), 0, QStringLiteral("anticipate")));
    AnticipateDialog* dialog = nullptr;
    // The condition assigns the pointer each time it is tried, so once the wait succeeds `dialog`
    // points to the open dialog. The other dialog waits in these tests work the same way.
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnticipateDialog>()) != nullptr; }));
    // The name, the fee text and the state of the confirm button come from the simulation's
    // answer, so they are checked only after it has arrived.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSimulating(); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Ana Beatriz Souza")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("O Asaas antecipa 2 dias e desconta a taxa agora.")));
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/financial/anticipations/simulate")
                  .back()
                  .json()
                  .toObject()
                  .value(u"charge_id"),
        QJsonValue("pay_up1"))
        << "the day's first charge";
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    settleLayouts();
    grabToPng(dialog, "anticipate_dialog");
    dialog->confirmButton()->click();
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Antecipação pedida: o valor já está no saldo.")));
    // Both halves are needed. Just after the notice `loading` can still be false because the
    // reload has not begun, and a higher count alone only says that a read was sent, not that it
    // was answered.
    ASSERT_TRUE(waitUntil([&] { return balanceReads() > reads && !screen->state().loading; }));
    // 1845320 is the opening balance in cents. The check asks for more than that and not for an
    // exact sum, because a fee is taken off the amount anticipated.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().balanceCents > 1845320; }));
    // The day had two charges and one was anticipated, so the row stays with one and does not
    // disappear.
    EXPECT_EQ(rows(screen->upcomingSection())->rowAt(0).title, QString::fromUtf8("1 cobrança"));

    // A charge that needs documents cannot be anticipated here.
    const int documents = 2;
    // The row is picked by position, so its date is checked first: if the sample data changes, the
    // test stops here and not at a confusing failure inside the dialog.
    ASSERT_EQ(rows(screen->upcomingSection())->rowAt(documents).date, "10/01/2027");
    ASSERT_TRUE(clickRowAction(screen->upcomingSection(), documents, QStringLiteral("anticipate")));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnticipateDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSimulating(); }));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Esta antecipação pede nota fiscal ou contrato.")));
    EXPECT_FALSE(dialog->confirmButton()->isEnabled());
    // Counted after the dialog has opened and simulated, so the comparison below covers only what
    // "Cancelar" sets off.
    const size_t again = balanceReads();
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AnticipateDialog>() == nullptr; }));
    settleLayouts();
    EXPECT_EQ(balanceReads(), again) << "nothing to reload after Cancelar";
}

// The request's answer is lost: the page reads the balance again at once (the charge may be in it), and
// "Cancelar" then leaves it showing what the service holds; the request sent again keeps its key.
TEST_F(ReceiptsScreenTest, AnAnticipationWhoseAnswerWasLostHasThePageReadAgain)
{
    ReceiptsScreen* screen = openPage();
    const qint64 before = screen->state().balanceCents.value_or(0);
    // The fault takes one request: the first confirmation loses its answer, and the second one,
    // further down, goes through and closes the dialog.
    service().injectFault("POST", "/v1/financial/anticipations", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(clickRowAction(screen->upcomingSection(), 0, QStringLiteral("anticipate")));
    AnticipateDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AnticipateDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSimulating() && dialog->confirmButton()->isEnabled(); }));
    const size_t reads = balanceReads();
    dialog->confirmButton()->click();
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    ASSERT_TRUE(waitUntil([&] { return balanceReads() > reads; }, std::chrono::seconds(20)));
    // The balance rises before anything is sent again, which shows that the service did the work
    // of the first request although its answer never arrived.
    ASSERT_TRUE(waitUntil([&] { return screen->state().balanceCents.value_or(0) > before; }));
    // Kept for the last check. If the repeated request were carried out as a new one, the balance
    // would end above this figure.
    const qint64 anticipated = *screen->state().balanceCents;
    ASSERT_TRUE(visibleDialog<AnticipateDialog>()) << "the dialog stays, so the request can be sent again";

    ASSERT_TRUE(waitUntil([dialog] { return dialog->confirmButton()->isEnabled(); }));
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AnticipateDialog>() == nullptr; }, std::chrono::seconds(20)));
    const auto sent = service().requestsTo("POST", "/v1/financial/anticipations");
    ASSERT_EQ(sent.size(), 2u);
    // The shared key is what lets the service recognise the second request as the first one sent
    // again, and so answer it without anticipating a second time.
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().loading; }));
    settleLayouts();
    EXPECT_EQ(screen->state().balanceCents, anticipated) << "anticipated once";
}

TEST_F(ReceiptsScreenTest, TheAutomaticAnticipationMovesOnlyWithTheServicesAnswer)
{
    ReceiptsScreen* screen = openPage();
    AutomaticAnticipationCard* card = screen->automaticAnticipationCard();
    const QString path = QStringLiteral("/v1/financial/anticipations/automatic");
    // A refusal with a message of its own: the page has to show the service's words and not a
    // general text. A later replace() on the same route takes over from this one.
    service().replace("PUT", path,
        FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("O Asaas recusou a mudança.") } }, 422));
    QTest::mouseClick(card->toggle(), Qt::LeftButton);
    // Checked straight after the click, before the answer has been waited for. A switch that moved
    // first and was corrected later would fail here.
    EXPECT_FALSE(card->toggle()->isChecked()) << "not before the answer";
    ASSERT_TRUE(noticeShown(QString::fromUtf8("O Asaas recusou a mudança.")));
    // The switch has to be on screen again before it is used for the next step, so its return is
    // waited for and not assumed from the notice.
    ASSERT_TRUE(waitUntil([card] { return card->toggle()->isVisible(); }));
    EXPECT_FALSE(card->isOn());
    EXPECT_FALSE(card->toggle()->isChecked()) << "back where it was";
    EXPECT_EQ(service().requestsTo("PUT", path).back().json().toObject().value(u"enabled"), QJsonValue(true));

    // The request asks for true and succeeds, but the answer says false. Both the notice and the
    // switch have to follow the answer and not what was asked.
    service().replace("PUT", path, FakeAnswer::json(QJsonObject { { "credit_card_automatic_enabled", false } }));
    // Uses the space bar this time, so the keyboard is shown to start the same change as the
    // mouse.
    QTest::keyClick(card->toggle(), Qt::Key_Space);
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Antecipação automática desligada.")));
    EXPECT_FALSE(card->toggle()->isChecked()) << "the service said no";

    // Answers with the value that was asked for, which is the ordinary success. The switch may
    // move now, because the answer agrees with the request.
    service().replace("PUT", path, [](const RecordedRequest& request) {
        return FakeAnswer::json(
            QJsonObject { { "credit_card_automatic_enabled", request.json().toObject().value(u"enabled") } });
    });
    QTest::mouseClick(card->toggle(), Qt::LeftButton);
    ASSERT_TRUE(
        noticeShown(QString::fromUtf8("Antecipação automática ligada: toda venda no cartão passa a ser antecipada.")));
    ASSERT_TRUE(waitUntil([card] { return card->toggle()->isVisible(); }));
    EXPECT_TRUE(card->isOn());
    EXPECT_TRUE(card->toggle()->isChecked());
}

// A change whose answer was lost (the service made it) is told as unknown, and the switch shows what the
// service then says.
TEST_F(ReceiptsScreenTest, AnAutomaticAnticipationWhoseAnswerWasLostShowsWhatTheServiceHolds)
{
    ReceiptsScreen* screen = openPage();
    AutomaticAnticipationCard* card = screen->automaticAnticipationCard();
    ASSERT_FALSE(card->isOn());
    service().injectFault("PUT", "/v1/financial/anticipations/automatic", { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(card->toggle(), Qt::LeftButton);
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    // The card is checked as soon as this flag falls, so the page has to read the setting again
    // before it clears the flag. Clearing it earlier would show the old position for a moment.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().togglingAutoAnticipation; }));
    EXPECT_TRUE(card->isOn()) << "the service turned it on";
    EXPECT_TRUE(card->toggle()->isChecked());
    // The notices are joined so that contains() looks for a part of any of them. A change with an
    // unknown outcome must not also be reported as failed.
    EXPECT_FALSE(noticesOn(window()).join(u'|').contains(QString::fromUtf8("Não foi possível mudar")));
}

TEST_F(ReceiptsScreenTest, MoreTransfersComePageByPage)
{
    ReceiptsScreen* screen = openPage();
    ReceiptsSection* transfers = screen->transfersSection();
    screen->moreTransfersButton()->click();
    // The pages add up as 20, 40 and 45 rows. The last page brings 5, fewer than the 20 asked for.
    ASSERT_TRUE(waitUntil([&] { return rows(transfers)->records().size() == 40; }));
    // The rows can be there before the page counts the request as finished. The next click waits
    // for the flag, so that it does not land while a page is still being loaded.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().loadingMoreTransfers; }));
    EXPECT_FALSE(transfers->noticeLabel()->isVisible());
    screen->moreTransfersButton()->click();
    ASSERT_TRUE(waitUntil([&] { return rows(transfers)->records().size() == 45; }));
    EXPECT_FALSE(screen->moreTransfersButton()->isVisible()) << "the last page";
    EXPECT_TRUE(transfers->noticeLabel()->isVisible());
    EXPECT_TRUE(transfers->noticeLabel()->text().contains(QStringLiteral("ainda estão chegando")));
    const QStringList listed = ids(transfers);
    // A set drops repeated values, so 45 entries left out of 45 listed means that no id came
    // twice.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), 45) << "no transfer twice";
    const auto asked = service().requestsTo("GET", "/v1/billing/patient-payments/transfers");
    // One request from opening the page and one for each click. The offset is the number of rows
    // already listed: 0, then 20, then 40.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].queryValue("offset"), "20");
    EXPECT_EQ(asked[2].queryValue("offset"), "40");

    // A failed page keeps what is listed and says so; the button stays for another try.
    ReceiptsScreen* again = openPage();
    // Replaced after the page has opened, so its first page loads normally and it is the further
    // page that fails.
    service().replace("GET", "/v1/billing/patient-payments/transfers", FakeAnswer::json(QJsonObject(), 500));
    again->moreTransfersButton()->click();
    ASSERT_TRUE(waitUntil([again] { return again->state().transfersNotice.has_value(); }));
    EXPECT_EQ(*again->state().transfersNotice, QString::fromUtf8("Não foi possível carregar mais transferências."));
    EXPECT_EQ(rows(again->transfersSection())->records().size(), 20);
    EXPECT_TRUE(again->moreTransfersButton()->isEnabled());
}

// A further page asked for before a reload belongs to the list the reload replaces: it is dropped.
TEST_F(ReceiptsScreenTest, APageOlderThanAReloadIsDropped)
{
    ReceiptsScreen* screen = openPage();
    // If this late answer were accepted, the list would grow from 20 to 21 rows and hold "old-1".
    // The two checks at the end rule out both.
    const QJsonObject older { { "items", QJsonArray { QJsonObject { { "id", "old-1" }, { "status", "done" } } } },
        { "has_more", false } };
    service().replace("GET", "/v1/billing/patient-payments/transfers", [older](const RecordedRequest& request) {
        // The reload's first page never comes back; the further page does.
        return request.queryValue("offset") == u"0" ? FakeAnswer::hanging() : FakeAnswer::json(older);
    });
    screen->moreTransfersButton()->click();
    // Emitted by hand because the page is showing its data and not an error with a retry button.
    // The order matters: the further page has to be asked for first so that it is older than the
    // reload.
    Q_EMIT screen->scaffold()->retryRequested();
    // The third request is the reload's first page: one came from opening the page, one from the
    // click and one from here. Until it is seen, the reload may not have started.
    ASSERT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/billing/patient-payments/transfers").size() == 3; }));
    // The flag has to fall although the answer is not used; if it stayed up, the page would go on
    // counting a request that no longer matters.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().loadingMoreTransfers; }));
    // These are the rows of the first load. The reload never answers, so the old list has to stay
    // in place while it is under way.
    EXPECT_EQ(rows(screen->transfersSection())->records().size(), 20);
    EXPECT_FALSE(ids(screen->transfersSection()).contains("old-1"));
}

TEST_F(ReceiptsScreenTest, TheChargeOfTheAddressComesFirstAndMarked)
{
    // Built as the shell builds the page of "/recebimentos?charge=ch6".
    ScreenRegistry registry;
    // Uses the application's own registry and route table, so the test also fails if the address
    // is no longer tied to this page.
    registerFeatureScreens(registry);
    RouteState state;
    state.location = RouteLocation::parse(QStringLiteral("/recebimentos?charge=ch6"));
    const auto match = matchRoute(appRouteTable(), state.location.matchPath());
    ASSERT_TRUE(match);
    // Does nothing, because no step of this test leaves the page.
    const NavigateTo go = [](const QString&) {};
    // The registry returns a general widget; the cast gives null when the route builds anything
    // other than this page, and the assertion below then stops the test.
    auto* screen
        = qobject_cast<ReceiptsScreen*>((*registry.find(match->route->screen))({ *match->route, state, go }, nullptr));
    ASSERT_TRUE(screen) << "the payment account page, not a placeholder";
    show(screen);
    // The end of the main load does not promise the open charges, which are optional and may
    // arrive later, so the list is waited for as well.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().loading && !screen->state().openCharges.isEmpty(); }));
    settleLayouts();
    // Without a charge in the address the order is "ch1", "ch6". Naming "ch6" moves it to the
    // front and leaves the other in place.
    EXPECT_EQ(ids(screen->openChargesSection()), QStringList({ "ch6", "ch1" }));
    EXPECT_TRUE(rows(screen->openChargesSection())->rowAt(0).highlighted);
    EXPECT_EQ(rows(screen->openChargesSection())->rowAt(0).frame, ReceiptRowFrame::accent);
    EXPECT_FALSE(rows(screen->openChargesSection())->rowAt(1).highlighted);
    settleLayouts();
    grabToPng(screen->openChargesSection(), "receipts_open_charges_marked");
}

// Opens a new page for each state of the account. The switches are put back after use, but the
// answers set with replace() stay for the rest of the test: the pages after the optional one still
// get a 500 for the status and the splits, and have to cope with it.
TEST_F(ReceiptsScreenTest, TheAccountsStatesShapeThePage)
{
    setSwitch("account_not_ready", true);
    ReceiptsScreen* pending = openPage();
    EXPECT_TRUE(pending->banner()->isVisible());
    EXPECT_TRUE(pending->banner()->text().startsWith(u"A conta de recebimento ainda precisa de documentos"));
    settleLayouts();
    const QWidget* bannerBox = pending->banner()->parentWidget();
    const QWidget* balance = pending->balanceCard();
    const QWidget* next = pending->findChild<AutomaticAnticipationCard*>();
    ASSERT_TRUE(next && next->isVisible());
    // Both gaps run from the bottom of one widget to the top of the next. QRect::bottom() lies one
    // pixel above the true edge, but it does so on both sides, so the comparison holds. The banner
    // is measured by the box around it, because a widget's y counts from its own parent.
    EXPECT_LT(balance->y() - bannerBox->geometry().bottom(), next->y() - balance->geometry().bottom())
        << "the banner sits closer to the balance than the blocks to each other";
    setSwitch("account_not_ready", false);

    service().replace("GET", "/v1/financial/account-status", FakeAnswer::json(QJsonObject(), 500));
    service().replace("GET", "/v1/financial/received-splits", FakeAnswer::json(QJsonObject(), 500));
    ReceiptsScreen* optional = openPage();
    EXPECT_EQ(optional->scaffold()->status(), PageStatus::data) << "the status and the splits are optional";
    EXPECT_FALSE(optional->banner()->isVisible());
    EXPECT_FALSE(optional->splitsSection()->isVisible());

    setSwitch("prices_hidden", true);
    ReceiptsScreen* hidden = openPage();
    EXPECT_EQ(hidden->balanceCard()->balanceText(), "****");
    EXPECT_FALSE(button(hidden, QStringLiteral("Sacar")));
    EXPECT_FALSE(button(hidden, QStringLiteral("Pagar Pix")));
    // Receiving shows no amount and needs no balance, so it stays available when the figures are
    // hidden.
    EXPECT_TRUE(button(hidden, QStringLiteral("Receber Pix")));
    EXPECT_TRUE(rows(hidden->upcomingSection())->rowAt(0).textAction.isEmpty()) << "no Antecipar";
    EXPECT_EQ(rows(hidden->transfersSection())->rowAt(0).amount, "****");
    setSwitch("prices_hidden", false);

    setSwitch("missing_account", true);
    // Opened without waiting for the side blocks: with no account there may be no automatic
    // anticipation to fill the state, and openPage() would time out.
    ReceiptsScreen* missing = openPageWithoutSideBlocks();
    auto* setup = findNamed<PatientPaymentsSetupState>(missing, "patientPaymentsSetupState");
    ASSERT_TRUE(setup && setup->isVisible());
    EXPECT_FALSE(missing->balanceCard()->isVisible());
    // Having no account yet is a state with its own next step, so the page must not report it as a
    // failed load as well.
    EXPECT_FALSE(shows(missing, QString::fromUtf8("Não foi possível carregar os recebimentos. Tente de novo.")));
    settleLayouts();
    grabToPng(&window(), "receipts_setup");
    ASSERT_TRUE(click(missing, QStringLiteral("Configurar recebimentos")));
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/configuracoes?tab=pagamentos");
    // Has to be off before the next step. Otherwise the page would show the set-up state again and
    // the plain 409 below would not be tested.
    setSwitch("missing_account", false);

    // The upcoming receipts belong to the main load, so their failure puts the whole page in
    // error, unlike the status and the splits above. The status code alone does not lead to the
    // set-up state: this 409 carries nothing but a message.
    service().replace("GET", "/v1/billing/patient-payments/upcoming",
        FakeAnswer::json(QJsonObject { { "message", "conta bloqueada" } }, 409));
    ReceiptsScreen* failed = openPageWithoutSideBlocks();
    EXPECT_EQ(failed->scaffold()->status(), PageStatus::error) << "a 409 that names no account is an error";
}

// A balance answer without its figure is zero reais (nothing to move); the open charges and the automatic
// anticipation failing leave only their own blocks out.
TEST_F(ReceiptsScreenTest, ABalanceWithoutItsFigureIsZeroAndTheOptionalBlocksFailAlone)
{
    // A successful answer with an empty object, not a failure. All three answers are set before
    // the page is built, since it asks for them while opening.
    service().replace("GET", "/v1/billing/patient-payments/balance", FakeAnswer::json(QJsonObject()));
    service().replace("GET", "/v1/billing/patient-payments/open-charges", FakeAnswer::json(QJsonObject(), 500));
    service().replace("GET", "/v1/financial/anticipations/automatic", FakeAnswer::json(QJsonObject(), 500));
    ReceiptsScreen* screen = openPageWithoutSideBlocks();
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("GET", "/v1/financial/anticipations/automatic").empty(); }));
    // The splits still answer normally, so their arrival shows that a working side block fills in
    // while the ones beside it fail.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().receivedSplits.isEmpty(); }));
    settleLayouts();
    EXPECT_EQ(screen->scaffold()->status(), PageStatus::data);
    EXPECT_EQ(screen->balanceCard()->balanceText(), QString::fromUtf8("R$\u00a00,00"));
    EXPECT_FALSE(button(screen, QStringLiteral("Sacar")));
    EXPECT_FALSE(button(screen, QStringLiteral("Pagar Pix")));
    EXPECT_TRUE(button(screen, QStringLiteral("Receber Pix")));
    EXPECT_FALSE(screen->automaticAnticipationCard()->isVisible());
    EXPECT_FALSE(screen->openChargesSection()->isVisible());
    EXPECT_TRUE(screen->splitsSection()->isVisible());
    EXPECT_TRUE(screen->upcomingSection()->isVisible());
    EXPECT_EQ(rows(screen->transfersSection())->records().size(), 20);
}

TEST_F(ReceiptsScreenTest, MoneyActionsReloadOnlyWhenMoneyMoved)
{
    ReceiptsScreen* screen = openPage();
    // The baseline for "Cancelar": the dialog is opened and closed without sending anything, so
    // the count has to be the same afterwards.
    const size_t reads = balanceReads();
    ASSERT_TRUE(click(screen, QStringLiteral("Sacar")));
    WithdrawDialog* withdraw = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (withdraw = visibleDialog<WithdrawDialog>()) != nullptr; }));
    ASSERT_TRUE(click(withdraw, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<WithdrawDialog>() == nullptr; }));
    settleLayouts();
    EXPECT_EQ(balanceReads(), reads);

    ASSERT_TRUE(click(screen, QStringLiteral("Pagar Pix")));
    PayPixDialog* pay = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (pay = visibleDialog<PayPixDialog>()) != nullptr; }));
    pay->codeField()->setPlainText(QStringLiteral(
        "00020126440014br.gov.bcb.pix0122dental.sul@pix.exemplo5204000053039865406150.005802BR5920DENTAL SUL "
        "MATERIAIS6012PORTO ALEGRE62140510PEDIDO4471630492CD"));
    pay->readButton()->click();
    // The code has to be read by the service before it can be paid, so the test waits for the
    // decoded result before it presses the pay button.
    ASSERT_TRUE(waitUntil([pay] { return pay->decoded().has_value(); }));
    // Queued before the click, because the confirmation code is asked for while the payment is
    // being made. The answer has to be ready when that question comes up.
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    pay->payButton()->click();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<PayPixDialog>() == nullptr; }));
    // 1845320 - 15000 = 1830320 cents, which the card shows as 18.303,20. While the balance has no
    // value the comparison is simply false, so the wait also covers the reload.
    ASSERT_TRUE(waitUntil([&] { return screen->state().balanceCents == 1845320 - 15000; }));
    EXPECT_EQ(screen->balanceCard()->balanceText(), QString::fromUtf8("R$\u00a018.303,20"));
    // The Pix paid is what left the account last: the first of the transfers listed.
    ASSERT_TRUE(waitUntil([&] { return !screen->state().transfers.isEmpty(); }));
    const QJsonObject paid = screen->state().transfers.first();
    EXPECT_EQ(paid.value(u"operation_type"), QJsonValue("PIX"));
    // The amount is positive although the money went out.
    EXPECT_EQ(paid.value(u"amount_cents"), QJsonValue(15000));
}

// Receiving by Pix: a key created where there was none, a QR code with a fixed value made and deactivated.
TEST_F(ReceiptsScreenTest, ReceivingByPixMakesAKeyAndQrCodes)
{
    // Emptied before the dialog opens, because it reads the keys then. The two QR codes of the
    // sample data stay, so the list starts with 2 and not with none.
    devService().store().replaceAll(QStringLiteral("pix_keys"), QJsonArray());
    ReceiptsScreen* screen = openPage();
    ASSERT_TRUE(click(screen, QStringLiteral("Receber Pix")));
    PixReceiveDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PixReceiveDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoading(); }));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("A clínica ainda não tem uma chave Pix.")));
    EXPECT_FALSE(dialog->descriptionField()->isVisible()) << "no key to make a QR code with";
    EXPECT_EQ(dialog->qrCodes().size(), 2);
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("R$\u00a0250,00")));
    // Two icons cannot be compared directly, so both are drawn at 18 pixels and compared as
    // images. The expected one is the "add" icon in the surface colour, so a wrong symbol and a
    // wrong colour both fail.
    const auto* create = dialog->findChild<QPushButton*>(QStringLiteral("pixCreateKey"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->icon().pixmap(18).toImage(), themedIcon(u"add", appColors().surface).pixmap(18).toImage())
        << "the button says it adds";
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar chave Pix")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Chave Pix criada.")));
    // The notice can appear before the dialog has read its list again, so the test waits for the
    // new key as well as for the end of the work.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBusy() && dialog->keys().size() == 1; }));
    const QList<AppBadge*> badges = dialog->findChildren<AppBadge*>();
    // Hidden badges may still be children of the dialog, so a badge counts only while it is
    // visible.
    EXPECT_TRUE(std::any_of(badges.begin(), badges.end(),
        [](const AppBadge* badge) { return badge->isVisible() && badge->label() == u"Chave ativa"; }));

    type(dialog->descriptionField(), QString::fromUtf8("Campanha de clareamento"));
    // Zero is turned down in the dialog itself: the notice appears and no request is sent. An
    // empty field is different, it means a code without a fixed value.
    dialog->valueField()->setText(QStringLiteral("0"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar QR Pix")));
    ASSERT_TRUE(noticeShown(QStringLiteral("Informe um valor válido ou deixe o campo vazio.")));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/pix-qr-codes").empty());
    dialog->valueField()->clear();
    // The digits typed count as cents: "5000" is R$ 50,00 and goes out as value_cents 5000. The
    // field is cleared first so that the zero does not remain in front.
    type(dialog->valueField(), QStringLiteral("5000"));
    // The switch starts on, so one click turns it off and the request says that the code takes a
    // single payment.
    dialog->multipleSwitch()->toggle()->click();
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar QR Pix")));
    ASSERT_TRUE(noticeShown(QStringLiteral("QR Pix criado.")));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBusy() && dialog->qrCodes().size() == 3; }));
    const QJsonObject body = service().requestsTo("POST", "/v1/financial/pix-qr-codes").back().json().toObject();
    EXPECT_EQ(body.value(u"description"), QJsonValue(QString::fromUtf8("Campanha de clareamento")));
    EXPECT_EQ(body.value(u"value_cents"), QJsonValue(5000));
    EXPECT_EQ(body.value(u"allows_multiple_payments"), QJsonValue(false));
    // The code is tied to the key's own text and not to its id. There is one key here, the one
    // just created.
    EXPECT_EQ(body.value(u"address_key"), dialog->keys().front().value(u"key"));
    EXPECT_TRUE(dialog->descriptionField()->text().isEmpty());
    // The typed texts are cleared after a success so that the next code starts empty. The switch
    // is a choice and not a text, and is left as the user set it.
    EXPECT_TRUE(dialog->valueField()->text().isEmpty());
    EXPECT_FALSE(dialog->multipleSwitch()->toggle()->isChecked()) << "the switch keeps its place";
    const QList<QLabel*> images = dialog->findChildren<QLabel*>(QStringLiteral("pixQrImage"));
    // Two codes from the sample data and the new one, with one image each.
    EXPECT_EQ(images.size(), 3) << "the service's images are drawn";
    EXPECT_TRUE(shows(dialog, QStringLiteral("Aceita um pagamento")));
    settleLayouts();
    grabToPng(dialog, "pix_receive_dialog");

    // The question comes up during the click, so its answer has to be queued first.
    answers().answerNext(confirmDialogKey, QVariant(true));
    // The newest code is drawn first: its "Desativar" comes first.
    ASSERT_TRUE(click(dialog, QStringLiteral("Desativar")));
    ASSERT_TRUE(noticeShown(QStringLiteral("QR Pix desativado.")));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBusy() && dialog->qrCodes().size() == 2; }));
    EXPECT_FALSE(shows(dialog, QString::fromUtf8("Campanha de clareamento")));
}

// A QR code whose answer was lost (the service made it) is told as unknown, never as refused; the list shows
// what the service holds and the typed fields stay, so asking again sends the same keys and makes no second code.
TEST_F(ReceiptsScreenTest, AQrCodeWhoseAnswerWasLostIsAskedAgainUnderItsKeys)
{
    ReceiptsScreen* screen = openPage();
    ASSERT_TRUE(click(screen, QStringLiteral("Receber Pix")));
    PixReceiveDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PixReceiveDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoading(); }));
    // The sample data decides how many codes there are, so the later checks count from this
    // number.
    const qsizetype held = dialog->qrCodes().size();
    type(dialog->descriptionField(), QString::fromUtf8("Recepção"));
    const QString path = QStringLiteral("/v1/financial/pix-qr-codes");
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar QR Pix")));
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave));
    // A warning and not an error, because the code may well exist. The check after it makes sure
    // that the text for a refused request is not shown as well.
    EXPECT_EQ(noticeTypeOf(window(), ErrorTexts::unconfirmedSave), AppNoticeType::warning);
    EXPECT_FALSE(noticesOn(window()).join(u'|').contains(QString::fromUtf8("Não foi possível criar o QR Pix")));
    // After a lost answer the dialog reads its list again, so both flags have to be down before
    // the codes are counted.
    ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy() && !dialog->isLoading(); }));
    EXPECT_EQ(dialog->qrCodes().size(), held + 1) << "the list shows the code the service made";
    EXPECT_EQ(dialog->descriptionField()->text(), QString::fromUtf8("Recepção"));

    // Nothing was edited since the first click, so this is the same request again and carries the
    // same key.
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar QR Pix")));
    ASSERT_TRUE(noticeShown(QStringLiteral("QR Pix criado.")));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy(); }));
    // The service recognises the key and answers for the code it already made: the count is still
    // one above the start, and not two.
    EXPECT_EQ(dialog->qrCodes().size(), held + 1) << "no second code";
    const auto sent = service().requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    // The field is cleared only now, with the success confirmed. After the lost answer it had to
    // stay, or the request could not have been repeated unchanged.
    EXPECT_TRUE(dialog->descriptionField()->text().isEmpty());
}

// What the dialog offers follows what the service says the user may do: no key and no right to make one
// asks an administrator; keys without an active one show no QR form; with amounts hidden the form has no
// value and the code goes to the first active key.
TEST_F(ReceiptsScreenTest, ThePixDialogOffersOnlyWhatTheUserMayDo)
{
    // One row per situation: the answer the dialog reads, then what has to be visible. A new case
    // needs only a row here, as long as its answer is a JSON object.
    const struct
    {
        const char* name;
        // Some rights are sent on purpose as the text "true" and not as a boolean, and they must
        // not count. In the first case it gives no button to create a key; in the second "k2"
        // cannot be deleted, so one delete button is expected for two keys.
        const char* answer;
        // In the order they are drawn, one for each key. A key without a status, such as "k2" in
        // the second case, is shown as an error.
        QStringList badges;
        QStringList shown;
        bool createsKey;
        int deletes;
        // True only in the last case, the one with an active key. "k0" comes first there but has
        // an error, so the code has to go to "k1", whose text is "primeira".
        bool qrForm;
    } cases[] = {
        { "no key, no right", R"({"keys": [], "static_qr_codes": [], "can_manage": "true"})", {},
            { QString::fromUtf8("Peça a um administrador para criar a chave.") }, false, 0, false },
        { "no active key", R"({"keys": [{"id": "k1", "key": "chave-1", "status": "AWAITING_ACTIVATION",
            "can_be_deleted": true}, {"id": "k2", "key": "chave-2", "can_be_deleted": "true"}], "can_manage": true})",
            { "Ativando", "Erro na chave" }, { "chave-1", "chave-2" }, false, 1, false },
        { "amounts hidden", R"({"keys": [{"id": "k0", "key": "com-erro", "status": "ERROR"},
            {"id": "k1", "key": "primeira", "status": "ACTIVE"}, {"id": "k2", "key": "segunda", "status": "ACTIVE"}],
            "static_qr_codes": [{"id": "q1", "payload": "000201", "has_fixed_value": true}],
            "can_manage": true, "prices_hidden": true})",
            { "Erro na chave", "Chave ativa", "Chave ativa" }, { "Valor fixo protegido" }, false, 0, true },
    };
    // One page serves all the cases. The dialog reads its data when it opens, so changing the
    // answer between two openings is enough.
    ReceiptsScreen* screen = openPage();
    for (const auto& c : cases) {
        // Adds the case's name to any failure inside the loop, where the line alone would not tell
        // which case it was.
        SCOPED_TRACE(c.name);
        service().replace("GET", "/v1/financial/pix-receiving",
            FakeAnswer::json(QJsonDocument::fromJson(QByteArray(c.answer)).object()));
        ASSERT_TRUE(click(screen, QStringLiteral("Receber Pix")));
        PixReceiveDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PixReceiveDialog>()) != nullptr; }));
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoading(); }));
        settleLayouts();
        QStringList badges;
        for (const AppBadge* badge : dialog->findChildren<AppBadge*>()) {
            if (badge->isVisible()) {
                badges.append(badge->label());
                EXPECT_EQ(badge->tone(), badge->label() == u"Chave ativa" ? BadgeTone::success : BadgeTone::gold);
            }
        }
        // Compares the whole list, so a missing badge, an extra one or a changed order fails too.
        // The last case expects "Chave ativa" twice.
        EXPECT_EQ(badges, c.badges);
        for (const QString& text : c.shown)
            EXPECT_TRUE(shows(dialog, text)) << text.toStdString();
        EXPECT_EQ(button(dialog, QStringLiteral("Criar chave Pix")) != nullptr, c.createsKey);
        int deletes = 0;
        // The buttons are counted here because button() only tells whether there is one with that
        // text.
        for (const QPushButton* shown : dialog->findChildren<QPushButton*>())
            deletes += shown->isVisible() && shown->text() == u"Excluir chave" ? 1 : 0;
        EXPECT_EQ(deletes, c.deletes);
        EXPECT_EQ(dialog->descriptionField()->isVisible(), c.qrForm);
        if (c.qrForm) {
            EXPECT_FALSE(dialog->valueField()->isVisible()) << "no amount where amounts are hidden";
            ASSERT_TRUE(click(dialog, QStringLiteral("Gerar QR Pix")));
            ASSERT_TRUE(noticeShown(QStringLiteral("QR Pix criado.")));
            const QJsonObject body
                = service().requestsTo("POST", "/v1/financial/pix-qr-codes").back().json().toObject();
            EXPECT_EQ(body.value(u"address_key"), QJsonValue("primeira"));
            EXPECT_FALSE(body.contains(u"value_cents"));
            EXPECT_FALSE(body.contains(u"description")) << "an empty description is left out";
        }
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBusy(); }));
        ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
        // The old dialog has to be gone before the next case, or visibleDialog() could return it
        // and the checks would run on the previous answer.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<PixReceiveDialog>() == nullptr; }));
    }
}

// A failed first read says why and is retried; a key goes only after "Confirmar", and the keys are read again.
TEST_F(ReceiptsScreenTest, APixKeyIsDeletedOnlyAfterTheQuestionAndAFailedReadIsRetried)
{
    // Counts the reads of the dialog: 1 fails, 2 is the retry and 3 follows the deletion. Refusing
    // the question must not add one, or the total at the end would be 4.
    int reads = 0;
    service().replace("GET", "/v1/financial/pix-receiving", [this, &reads](const RecordedRequest&) {
        if (++reads == 1)
            return FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("Serviço Pix indisponível.") } }, 503);
        // Takes the keys from the store at the moment of the request, so a key the service has
        // deleted is missing from the next read without changing this answer.
        return FakeAnswer::json(
            QJsonObject { { "keys", devService().store().all(QStringLiteral("pix_keys")) }, { "can_manage", true } });
    });
    ReceiptsScreen* screen = openPage();
    ASSERT_TRUE(click(screen, QStringLiteral("Receber Pix")));
    PixReceiveDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PixReceiveDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoading(); }));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Serviço Pix indisponível.")));
    EXPECT_FALSE(shows(dialog, QString::fromUtf8("A clínica ainda não tem uma chave Pix."))) << "never an empty list";
    QAbstractButton* retry = button(dialog, QStringLiteral("Tentar de novo"));
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->property("variant").toString(), u"tonal");
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoading() && dialog->keys().size() == 2; }));

    const QString path = QStringLiteral("/v1/financial/pix-keys/pk1");
    // The first click is answered with no, the second with yes. Each answer is queued just before
    // its click, because the question takes the next one waiting.
    answers().answerNext(confirmDialogKey, QVariant(false));
    ASSERT_TRUE(click(dialog, QStringLiteral("Excluir chave")));
    answers().answerNext(confirmDialogKey, QVariant(true));
    ASSERT_TRUE(click(dialog, QStringLiteral("Excluir chave")));
    ASSERT_TRUE(noticeShown(QString::fromUtf8("Chave Pix excluída.")));
    // Of the two keys one is left, and the list shrinks only once the keys have been read again.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBusy() && dialog->keys().size() == 1; }));
    EXPECT_EQ(service().requestsTo("DELETE", path).size(), 1u) << "the question answered no sent nothing";
    EXPECT_EQ(reads, 3) << "the keys are read again after the change";
    EXPECT_FALSE(button(dialog, QStringLiteral("Excluir chave"))) << "the key left cannot be deleted yet";
    ASSERT_TRUE(click(dialog, QStringLiteral("Fechar")));
}
