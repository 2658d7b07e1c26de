// The money dialogs as a clinic manager uses them, against the development service: the confirmation code
// asked again after a wrong one, a Pix code read and paid, a boleto read, scheduled and paid, and an answer
// lost on its way back that must not move the money twice.

#include "core/async/while_alive.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "features/payment_account/outflow_code_dialog.h"
#include "features/payment_account/pay_bill.h"
#include "features/payment_account/widgets/anticipate_dialog.h"
#include "features/payment_account/widgets/pay_bill_dialog.h"
#include "features/payment_account/widgets/pay_pix_dialog.h"
#include "features/payment_account/widgets/withdraw_dialog.h"

#include "cut_texts.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The test service reads this code as a payment of R$ 150,00 to DENTAL SUL MATERIAIS, which is the
// 15000 cents the balance checks below subtract.
const QString dentalSulPix = QStringLiteral(
    "00020126440014br.gov.bcb.pix0122dental.sul@pix.exemplo5204000053039865406150.005802BR5920DENTAL SUL MATERIAIS"
    "6012PORTO ALEGRE62140510PEDIDO4471630492CD");
// Reads successfully but without a value, so the dialog shows it as not payable and its pay button
// stays at zero.
const QString protesePixWithoutValue = QStringLiteral(
    "00020126490014br.gov.bcb.pix0127contato@laboratorio.exemplo5204000053039865802BR5923LABORATORIO PROTESE SUL"
    "6008CURITIBA62070503***63045E8F");
// A boleto of R$ 230,00 without a fee that can be scheduled. It is sent to the service with its
// dots and blanks, exactly as written here.
const QString laboratoryLine = QStringLiteral("23793.38128 60000.000003 35000.063307 8 99990000023000");
// An overdue boleto. With its fee it takes 45869 cents from the balance, and it is used where
// scheduling must not be offered.
const QString energyLine = QStringLiteral("83640000001 2 45670138000 9 12345678901 4 23456789012 5");

// Fixture for dialogs that send money. open() starts a dialog and records how it ends in `closed`
// and `result`, while `unconfirmed` counts the times a dialog reports an unknown outcome. The
// confirmation code is given either by typing it in the real dialog through confirmCode() or by
// queueing it with answerNext(). Balances are read from the service's own store, so they show what
// really left and not what a dialog says.
class OutflowDialogsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        // An empty widget takes the place of the page: the dialogs are opened on it and
        // whileAlive() is given it as the owner of the callbacks.
        m_host = show(new QWidget);
    }

    // Opens a dialog the way the page does and keeps what it answers.
    template <typename Dialog> Dialog* open(QCoro::Task<std::optional<bool>> showing)
    {
        // Some tests open several dialogs in turn. Without this reset the `closed` left by the
        // previous one would end the next wait at once, with the old result.
        result.reset();
        closed = false;
        whileAlive(m_host, std::move(showing), [this](std::optional<bool> answer) {
            result = answer;
            closed = true;
        });
        Dialog* dialog = nullptr;
        // Only expected, since the function has to return a pointer; it is null after a timeout,
        // so a test should check it before use.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Dialog>()) != nullptr; }));
        return dialog;
    }

    // Handed to the dialogs as their report of an outflow whose outcome is unknown. It counts
    // rather than sets a flag, so a second lost answer in the same test can be told from the
    // first.
    std::function<void()> countUnconfirmed()
    {
        return [this] { ++unconfirmed; };
    }

    qint64 balance()
    {
        const auto account = devService().store().find(QStringLiteral("payment_account"), QStringLiteral("1"));
        // In cents. Without an account row the result is -1.
        return account ? account->value(u"balance_cents").toInteger() : -1;
    }

    void setSwitch(const char* name, bool on)
    {
        // Takes effect for requests answered from now on, so a test switches a fault on just
        // before paying and off again before it repeats the payment.
        devService().store().update(
            QStringLiteral("demo_switches"), QStringLiteral("1"), { { QLatin1String(name), on } });
    }

    // Types `code` in the code dialog that opens next and confirms it; the dialog it was typed in. A dialog
    // typed in is marked: the next one may take a freed one's address.
    OutflowCodeDialog* confirmCode(const QString& code)
    {
        OutflowCodeDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            dialog = visibleDialog<OutflowCodeDialog>();
            // A dialog already typed in has the property and is passed over. After a wrong code
            // this makes the wait go on until the next dialog is up, instead of typing into the
            // old one on its way out.
            return dialog && !dialog->property("codeTyped").isValid();
        }));
        // The failed expectation above does not stop the function, so the null pointer has to be
        // caught before it is used.
        if (!dialog)
            return nullptr;
        dialog->setProperty("codeTyped", true);
        type(dialog->codeField(), code);
        // click() has no effect on a disabled button, so a code that is not complete would leave
        // the dialog open.
        dialog->confirmButton()->click();
        return dialog;
    }

    static bool showsBadge(QWidget* root, const QString& label)
    {
        const QList<AppBadge*> badges = root->findChildren<AppBadge*>();
        // Hidden badges are ignored and the label has to match as a whole.
        return std::any_of(badges.begin(), badges.end(),
            [&label](const AppBadge* badge) { return badge->isVisible() && badge->label() == label; });
    }

    // The path is matched as a whole: asking for the anticipations does not count the requests to
    // their "/simulate" path.
    std::vector<RecordedRequest> sent(const QString& path) { return service().requestsTo("POST", path); }

    // Returns the outcome instead of checking it, so each caller decides whether a missing notice
    // stops the test.
    bool noticeShown(const QString& text)
    {
        return waitUntil([&] { return noticesOn(window()).contains(text); });
    }

    QWidget* m_host = nullptr;
    // Empty until a dialog ends and also when it ends without an answer; `closed` tells these two
    // apart.
    std::optional<bool> result;
    bool closed = false;
    int unconfirmed = 0;
};

} // namespace

// An anticipation shows what the simulation says (both refusals, the contract's first; absent figures as
// zero) and, after a refused request, stays open to be confirmed again.
TEST_F(OutflowDialogsTest, AnAnticipationShowsItsSimulationAndIsConfirmedAgainAfterAFailure)
{
    const QString contract = QString::fromUtf8("Esta cobrança tem efeito de contrato e o Asaas não deixa antecipar.");
    const QString documents = QString::fromUtf8("Esta antecipação pede nota fiscal ou contrato.");
    // The answer has both refusals and no figures, so this one dialog shows the order of the notes
    // and the zeros that stand for missing numbers.
    service().replace("POST", "/v1/financial/anticipations/simulate",
        FakeAnswer::json(QJsonObject { { "documentation_required", true }, { "blocked_by_contract", true } }));
    auto* refused = open<AnticipateDialog>(showAnticipateDialog(m_host, QStringLiteral("pay_1"), std::nullopt));
    ASSERT_TRUE(waitUntil([refused] { return !refused->isSimulating(); }));
    // Joined into one string so that the positions of the two notes can be compared.
    const QString texts = shownTexts(refused).join(u'\n');
    EXPECT_TRUE(texts.contains(QString::fromUtf8("O Asaas antecipa 0 dias e desconta a taxa agora.")));
    EXPECT_LT(texts.indexOf(contract), texts.indexOf(documents)) << "the contract's note first";
    // indexOf() gives -1 for a missing text, which would also come before the other note. Together
    // the two checks prove that both notes are shown.
    EXPECT_GE(texts.indexOf(contract), 0);
    EXPECT_EQ(refused->confirmButton()->text(), QString::fromUtf8("Antecipar R$\u00a00,00"));
    EXPECT_FALSE(refused->confirmButton()->isEnabled());
    EXPECT_EQ(texts.count(QString::fromUtf8("R$\u00a00,00")), 3) << "the three lines at zero";
    ASSERT_TRUE(click(refused, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    // An empty result would not equal false, so this also checks that cancelling gives an explicit
    // answer.
    EXPECT_EQ(result, false);

    // The button shows the net amount: 20000 - 500 = 19500 cents, hence R$ 195,00.
    service().replace("POST", "/v1/financial/anticipations/simulate",
        FakeAnswer::json(QJsonObject {
            { "total_cents", 20000 }, { "fee_cents", 500 }, { "net_cents", 19500 }, { "anticipation_days", 12 } }));
    service().replace("POST", "/v1/financial/anticipations",
        FakeAnswer::json(QJsonObject { { "message", QString::fromUtf8("O Asaas recusou agora.") } }, 422));
    auto* dialog = open<AnticipateDialog>(showAnticipateDialog(m_host, QStringLiteral("pay_2"), std::nullopt));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSimulating(); }));
    EXPECT_EQ(dialog->confirmButton()->text(), QString::fromUtf8("Antecipar R$\u00a0195,00"));
    dialog->confirmButton()->click();
    ASSERT_TRUE(noticeShown(QString::fromUtf8("O Asaas recusou agora.")));
    // The dialog has to become usable again after the refusal, both for another try and for
    // leaving it.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->confirmButton()->isEnabled(); }));
    EXPECT_TRUE(button(dialog, QStringLiteral("Cancelar"))->isEnabled());
    EXPECT_FALSE(closed);
    // Replaced while the dialog is open, so the same dialog sends its second request to a service
    // that now accepts it.
    service().replace("POST", "/v1/financial/anticipations", FakeAnswer::json(QJsonObject()));
    dialog->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(result, true);
    EXPECT_TRUE(noticeShown(QString::fromUtf8("Antecipação pedida.")));
    // The refused request and the repeated one. The first dialog was cancelled and sent none.
    EXPECT_EQ(sent(QStringLiteral("/v1/financial/anticipations")).size(), 2u);
}

TEST_F(OutflowDialogsTest, TheCodeFieldTakesSixDigitsTypedOrPasted)
{
    // The outer optional says whether the dialog has ended, the inner one whether it gave a code.
    // With a single optional, leaving the dialog would look the same as still waiting.
    std::optional<std::optional<QString>> typed;
    whileAlive(m_host, OutflowCodeDialog::show(m_host, QStringLiteral("Digite o código."), false),
        [&typed](std::optional<QString> code) { typed = code; });
    OutflowCodeDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<OutflowCodeDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->focusWidget(), dialog->codeField()) << "the code is typed at once";
    // The field drops whatever is not a digit and keeps the first six digits. From "código: 98 76
    // 54 32" the digits are 98765432, of which 987654 stay. Too many digits are cut and not
    // refused, and fewer than six leave the confirm button disabled.
    const struct
    {
        const char* pasted;
        const char* kept;
        bool complete;
    } cases[] = {
        { "12-34 56", "123456", true },
        { "12345", "12345", false },
        { "1234567", "123456", true },
        { "código: 98 76 54 32", "987654", true },
        { "abc", "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        dialog->codeField()->clear();
        // insert() puts the whole text in at once, as pasting does; the keyboard is covered by the
        // steps after the loop.
        dialog->codeField()->insert(QString::fromUtf8(c.pasted));
        EXPECT_EQ(dialog->codeField()->text(), QString::fromUtf8(c.kept));
        EXPECT_EQ(dialog->confirmButton()->isEnabled(), c.complete);
    }
    dialog->codeField()->clear();
    type(dialog->codeField(), QStringLiteral("12345"));
    QTest::keyClick(dialog->codeField(), Qt::Key_Return);
    // Checked right after the key press: with five digits Enter must neither close the dialog nor
    // give an answer.
    EXPECT_TRUE(dialog->isVisible()) << "Enter does nothing with five digits";
    type(dialog->codeField(), QStringLiteral("6"));
    EXPECT_TRUE(dialog->confirmButton()->isEnabled());
    QTest::keyClick(dialog->codeField(), Qt::Key_Return);
    // Waits for the outer optional, that is for the dialog to end, before the code inside is
    // compared.
    ASSERT_TRUE(waitUntil([&] { return typed.has_value(); }));
    EXPECT_EQ(*typed, QStringLiteral("123456"));
}

// Leaving the code dialog by "Cancelar" or its close button gives the withdrawal up without a word: the
// dialog stays open with what was typed, and sending again starts over without a code.
TEST_F(OutflowDialogsTest, LeavingTheCodeDialogKeepsTheWithdrawalAsTyped)
{
    // The refusal has no message, so the code dialog falls back to its own prompt. The service
    // repeats it for each request, so both rounds reach the code dialog.
    service().replace("POST", "/v1/financial/transfers",
        FakeAnswer::json(QJsonObject { { "confirmation_required", true }, { "confirmation_id", "conf-1" } }, 428));
    auto* dialog = open<WithdrawDialog>(showWithdrawDialog(m_host, countUnconfirmed()));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoadingQuote(); }));
    // Digits are typed as cents: 10000 becomes R$ 100,00.
    type(dialog->amountField(), QStringLiteral("10000"));
    type(dialog->pixKeyField(), QStringLiteral("financeiro@clinica.exemplo"));
    // Both ways out are tried on the same withdrawal dialog, so the second round also shows that
    // the first one left it usable.
    for (const char* way : { "Cancelar", "Fechar" }) {
        SCOPED_TRACE(way);
        dialog->sendButton()->click();
        OutflowCodeDialog* code = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (code = visibleDialog<OutflowCodeDialog>()) != nullptr; }));
        EXPECT_EQ(code->promptLabel()->text(), QString::fromUtf8("Digite o código."));
        EXPECT_FALSE(code->promptLabel()->styleSheet().contains(QStringLiteral("color"))) << "the muted look";
        if (QString::fromUtf8(way) == u"Cancelar") {
            // The title's close button asks before dropping typed digits; "Cancelar" is the user's own choice.
            type(code->codeField(), QStringLiteral("123"));
            ASSERT_TRUE(click(code, QStringLiteral("Cancelar")));
        } else {
            const QList<AppIconButton*> icons = code->findChildren<AppIconButton*>();
            // The title's close button has no text, so it is found by its tooltip among the icon
            // buttons that are visible.
            const auto close = std::find_if(icons.begin(), icons.end(),
                [](const AppIconButton* icon) { return icon->isVisible() && icon->toolTip() == u"Fechar"; });
            ASSERT_NE(close, icons.end());
            QTest::mouseClick(*close, Qt::LeftButton);
        }
        // The send button becomes enabled again once the withdrawal has been given up; only then
        // can the kept fields and the absence of notices be judged.
        ASSERT_TRUE(waitUntil([dialog] { return dialog->sendButton()->isEnabled(); }));
        EXPECT_FALSE(closed);
        EXPECT_FALSE(visibleDialog<OutflowCodeDialog>());
        EXPECT_EQ(dialog->amountField()->text(), QString::fromUtf8("R$\u00a0100,00"));
        EXPECT_EQ(dialog->pixKeyField()->text(), QStringLiteral("financeiro@clinica.exemplo"));
        EXPECT_TRUE(notices().isEmpty());
    }
    const auto requests = sent("/v1/financial/transfers");
    // One request for each round: leaving the code dialog sends nothing by itself. The second
    // request must not have the id received in the first round.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].json().toObject().contains(u"confirmation_id")) << "a given-up code is not sent";
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return closed; }));
}

// The summary follows the quote and the amount: the fee only when there is one, the total only with an
// amount, the shortfall in words; a failed quote leaves no summary and no way to send.
TEST_F(OutflowDialogsTest, TheWithdrawalSummaryFollowsTheQuoteAndTheAmount)
{
    // Each case gives the quote's answer, the digits typed, the texts that must and must not
    // appear and whether sending is possible. The limit lies at the balance: 9801 + 200 = 10001
    // cents is one more than 10000 and is refused, while 10000 without a fee uses the balance up
    // exactly and is allowed.
    const struct
    {
        const char* name;
        QJsonObject quote;
        int status;
        const char* typed;
        QStringList shown;
        QStringList hidden;
        bool sends;
    } cases[] = {
        { "nothing typed", { { "balance_cents", 10000 }, { "fee_cents", 200 }, { "monthly_free_transfers", 3 } }, 200,
            "",
            { QString::fromUtf8("Saldo disponível"), "Tarifa do Pix", "Até 3 saques Pix no mês podem sair sem tarifa" },
            { "Total a debitar" }, false },
        { "one cent short", { { "balance_cents", 10000 }, { "fee_cents", 200 } }, 200, "9801",
            { "Total a debitar", QString::fromUtf8("R$\u00a0100,01"), QString::fromUtf8("Saldo não cobre este saque") },
            {}, false },
        { "no fee", { { "balance_cents", 10000 }, { "fee_cents", 0 } }, 200, "10000",
            { "Total a debitar", "O comprovante aparece quando o banco confirmar" }, { "Tarifa do Pix" }, true },
        { "a failed quote", { { "message", "Conta de recebimento bloqueada." } }, 409, "100", {},
            { QString::fromUtf8("Saldo disponível") }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced before the dialog opens, because the dialog asks for its quote on its own when
        // it is shown.
        service().replace("POST", "/v1/financial/transfers/quote", FakeAnswer::json(c.quote, c.status));
        auto* dialog = open<WithdrawDialog>(showWithdrawDialog(m_host, countUnconfirmed()));
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoadingQuote(); }));
        if (c.status != 200)
            EXPECT_TRUE(noticeShown(QStringLiteral("Conta de recebimento bloqueada.")));
        type(dialog->amountField(), QString::fromUtf8(c.typed));
        // Filled in for each case, so a disabled send button is due to the quote or the amount and
        // not to a missing destination.
        type(dialog->pixKeyField(), QStringLiteral("financeiro@clinica.exemplo"));
        for (const QString& text : c.shown)
            EXPECT_TRUE(shows(dialog, text)) << text.toStdString();
        for (const QString& text : c.hidden)
            EXPECT_FALSE(shows(dialog, text)) << text.toStdString();
        EXPECT_EQ(dialog->sendButton()->isEnabled(), c.sends);
        ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
        // Each dialog is closed before the next case, or the search for a visible dialog could
        // find the previous one.
        ASSERT_TRUE(waitUntil([this] { return closed; }));
        EXPECT_EQ(result, false);
    }
}

// Two wrong codes, then the right one: four requests of the same withdrawal, three code dialogs, each request
// after the first with the id of the refusal before it.
TEST_F(OutflowDialogsTest, AWithdrawalAsksTheCodeAgainUntilItIsRight)
{
    int refusals = 0;
    // Answers by the code alone: no code gives conf-1 with 428, "000000" gives conf-2 with 422,
    // "111111" gives conf-3 with 422, and "123456" is accepted. The ids sent back are not looked
    // at here; the loop at the end checks them in the recorded requests.
    service().replace("POST", "/v1/financial/transfers", [&refusals](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        const QString code = body.value(u"confirmation_code").toString();
        if (code == u"123456")
            return FakeAnswer::json(QJsonObject { { "transfer", QJsonObject { { "id", "tr-new" } } } });
        ++refusals;
        const QString id = QStringLiteral("conf-%1").arg(refusals);
        const QString message
            = refusals == 1 ? QStringLiteral("Enviamos o código.") : QStringLiteral("Código incorreto.");
        return FakeAnswer::json(
            QJsonObject { { "confirmation_required", true }, { "confirmation_id", id }, { "message", message } },
            refusals == 1 ? 428 : 422);
    });
    auto* dialog = open<WithdrawDialog>(showWithdrawDialog(m_host, countUnconfirmed()));
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoadingQuote(); }));
    type(dialog->amountField(), QStringLiteral("10000"));
    // The blanks around the key are typed on purpose; each request below has to hold the key
    // without them.
    type(dialog->pixKeyField(), QStringLiteral("  financeiro@clinica.exemplo "));
    EXPECT_EQ(dialog->amountField()->text(), QString::fromUtf8("R$\u00a0100,00"));
    EXPECT_EQ(dialog->sendButton()->text(), QString::fromUtf8("Sacar R$\u00a0100,00")) << "one free Pix left: no fee";
    settleLayouts();
    grabToPng(dialog, "withdraw_dialog");
    dialog->sendButton()->click();

    // Each pointer is used only right after its own confirmCode() call. Later the list is merely
    // counted, because earlier dialogs may already be gone.
    QList<OutflowCodeDialog*> seen;
    seen.append(confirmCode(QStringLiteral("000000")));
    EXPECT_EQ(seen.last()->promptLabel()->text(), QStringLiteral("Enviamos o código."));
    // The fields are locked while the code is asked, so the amount and key cannot differ between
    // the rounds.
    EXPECT_FALSE(dialog->amountField()->isEnabled()) << "what was typed stays what is sent";
    seen.append(confirmCode(QStringLiteral("111111")));
    EXPECT_EQ(seen.last()->promptLabel()->text(), QStringLiteral("Código incorreto."));
    // A prompt that follows a wrong code has a colour of its own, which a first prompt does not
    // have.
    EXPECT_TRUE(seen.last()->promptLabel()->styleSheet().contains(QStringLiteral("color"))) << "the danger look";
    settleLayouts();
    grabToPng(seen.last(), "outflow_code_rejected");
    seen.append(confirmCode(QStringLiteral("123456")));
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(result, true);
    EXPECT_TRUE(noticeShown(QStringLiteral("Saque enviado.")));

    const auto requests = sent("/v1/financial/transfers");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(seen.size(), 3);
    EXPECT_FALSE(requests[0].json().toObject().contains(u"confirmation_id"));
    const QStringList codes { "000000", "111111", "123456" };
    // Request i answers refusal i with the code typed for it: request 2 has conf-2 and "111111".
    // Request 0 comes before any refusal, so the loop leaves it after the common fields.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject body = requests[i].json().toObject();
        EXPECT_EQ(body.value(u"value_cents"), QJsonValue(10000));
        EXPECT_EQ(body.value(u"pix_key"), QJsonValue("financeiro@clinica.exemplo"));
        EXPECT_FALSE(body.contains(u"wallet_id"));
        if (i == 0)
            continue;
        EXPECT_EQ(body.value(u"confirmation_id"), QJsonValue(QStringLiteral("conf-%1").arg(i)));
        EXPECT_EQ(body.value(u"confirmation_code"), QJsonValue(codes.at(i - 1)));
        EXPECT_NE(requests[i].header("Idempotency-Key"), requests[i - 1].header("Idempotency-Key"))
            << "each round is a request of its own";
    }
    // A wrong code is a definite refusal, so the page must not be told that the outcome is
    // unknown.
    EXPECT_EQ(unconfirmed, 0);
}

TEST_F(OutflowDialogsTest, AWithdrawalToAnotherAccountSendsOnlyTheWallet)
{
    auto* dialog = open<WithdrawDialog>(showWithdrawDialog(m_host, countUnconfirmed()));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isLoadingQuote(); }));
    // The Pix key is typed before the destination is switched, so that the request can show it was
    // left out and not merely never entered.
    type(dialog->pixKeyField(), QStringLiteral("chave@pix"));
    dialog->chooseOtherAccount(true);
    type(dialog->amountField(), QStringLiteral("5000"));
    EXPECT_FALSE(dialog->sendButton()->isEnabled()) << "no wallet yet";
    type(dialog->walletField(), QStringLiteral("   "));
    EXPECT_FALSE(dialog->sendButton()->isEnabled()) << "blanks are no destination";
    // Typing appends, so the field now holds the three blanks and the wallet; the request has to
    // contain the wallet alone.
    type(dialog->walletField(), QStringLiteral("wlt-outra"));
    const qint64 before = balance();
    // Queued before the click, because sending is what leads to the code being asked for.
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    dialog->sendButton()->click();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(result, true);
    // The last request is the one sent with the code; the one before it was refused for want of
    // it.
    const QJsonObject body = sent("/v1/financial/transfers").back().json().toObject();
    EXPECT_EQ(body.value(u"operation_type"), QJsonValue("INTERNAL"));
    EXPECT_EQ(body.value(u"wallet_id"), QJsonValue("wlt-outra"));
    EXPECT_FALSE(body.contains(u"pix_key"));
    // The balance drops by exactly the amount typed, so no fee was taken.
    EXPECT_EQ(balance(), before - 5000);
    EXPECT_TRUE(noticeShown(QStringLiteral("Transferência enviada para a outra conta Asaas.")));
}

TEST_F(OutflowDialogsTest, APixCodeIsReadThenPaidFromTheBalance)
{
    auto* dialog = open<PayPixDialog>(showPayPixDialog(m_host, countUnconfirmed()));
    EXPECT_FALSE(dialog->readButton()->isEnabled()) << "nothing to read";
    type(dialog->codeField(), QStringLiteral("   "));
    EXPECT_FALSE(dialog->readButton()->isEnabled()) << "blanks are nothing";
    // Appended to the blanks typed before, so the code is also read with blanks in front of it.
    type(dialog->codeField(), protesePixWithoutValue);
    dialog->readButton()->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->decoded().has_value(); }));
    EXPECT_TRUE(showsBadge(dialog, QString::fromUtf8("Não dá pra pagar")));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Este Pix não tem valor definido")));
    // A code that was read but cannot be paid leaves the button visible and disabled; a code not
    // yet read leaves it hidden, as checked further down.
    EXPECT_FALSE(dialog->payButton()->isEnabled());
    EXPECT_EQ(dialog->payButton()->text(), QString::fromUtf8("Pagar R$\u00a00,00"));

    // Emptied first because typing appends. The previous read is still held at this point, so the
    // checks below show that editing removes it.
    dialog->codeField()->clear();
    type(dialog->codeField(), QStringLiteral("  ") + dentalSulPix + QStringLiteral(" "));
    EXPECT_FALSE(dialog->decoded()) << "a new code drops what was read";
    EXPECT_FALSE(dialog->payButton()->isVisible());
    dialog->readButton()->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->decoded().has_value(); }));
    EXPECT_EQ(
        sent("/v1/financial/pix-payments/decode").back().json().toObject().value(u"payload"), QJsonValue(dentalSulPix))
        << "the code is read without the blanks around it";
    EXPECT_TRUE(shows(dialog, QStringLiteral("DENTAL SUL MATERIAIS")));
    EXPECT_EQ(dialog->payButton()->text(), QString::fromUtf8("Pagar R$\u00a0150,00"));
    settleLayouts();
    grabToPng(dialog, "pay_pix_dialog");

    // Giving up at the code leaves the dialog as it was, without a word.
    answers().answerNext(outflowCodeDialogKey, std::nullopt);
    dialog->payButton()->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->payButton()->isEnabled(); }));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(dialog->decoded().has_value());
    EXPECT_TRUE(notices().isEmpty());

    // Taken after the attempt that was given up, so the difference belongs to the confirmed
    // payment alone.
    const qint64 before = balance();
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    dialog->payButton()->click();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(result, true);
    EXPECT_EQ(balance(), before - 15000);
    EXPECT_TRUE(noticeShown(QStringLiteral("Pix enviado para DENTAL SUL MATERIAIS.")));
    // The last request is the one with the code; the earlier ones were answered by asking for it.
    const QJsonObject body = sent("/v1/financial/pix-payments").back().json().toObject();
    EXPECT_EQ(body.value(u"payload"), QJsonValue(dentalSulPix));
    EXPECT_EQ(body.value(u"confirmation_code"), QJsonValue("123456"));
}

// A code edited while it is being read is another payment: the answer for the old code is not shown for it,
// and what is paid is the code read.
TEST_F(OutflowDialogsTest, APixCodeEditedWhileItIsReadDropsThatRead)
{
    const QJsonObject decoded { { "receiver_name", "DENTAL SUL MATERIAIS" }, { "value_cents", 15000 },
        { "balance_cents", 1845320 }, { "sufficient_balance", true }, { "can_be_paid", true } };
    // The delay keeps the answer on its way long enough for the edit below to come first.
    service().replace(
        "POST", "/v1/financial/pix-payments/decode", FakeAnswer::json(decoded).after(std::chrono::milliseconds(200)));
    auto* dialog = open<PayPixDialog>(showPayPixDialog(m_host, countUnconfirmed()));
    type(dialog->codeField(), dentalSulPix);
    dialog->readButton()->click();
    // Not waited for: if the read had already ended, the edit would come after the answer and the
    // test would prove nothing.
    ASSERT_TRUE(dialog->isReading());
    type(dialog->codeField(), QStringLiteral("9"));
    // Waits until the late answer has come in, because only then can it be seen that it was
    // dropped.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isReading(); }));
    EXPECT_FALSE(dialog->decoded()) << "the answer was for the code before the edit";
    EXPECT_FALSE(dialog->payButton()->isVisible());
    EXPECT_FALSE(shows(dialog, QStringLiteral("DENTAL SUL MATERIAIS")));
    // The edited text has not been read, so reading it must be possible at once.
    EXPECT_TRUE(dialog->readButton()->isEnabled());

    dialog->readButton()->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->decoded().has_value(); }));
    const auto reads = sent("/v1/financial/pix-payments/decode");
    ASSERT_EQ(reads.size(), 2u);
    // The second read has to contain the edited code, the old one with 9 at its end, and not the
    // text of the first request.
    EXPECT_EQ(reads.back().json().toObject().value(u"payload"), QJsonValue(dentalSulPix + u'9'));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return closed; }));
}

// A line edited while it is being read is another boleto: the old line's boleto is not shown for it.
TEST_F(OutflowDialogsTest, ABoletoLineEditedWhileItIsReadDropsThatRead)
{
    const QJsonObject slip { { "company_name", "LABORATORIO PROTESE SUL" }, { "value_cents", 23000 },
        { "balance_cents", 1845320 }, { "sufficient_balance", true } };
    // Delayed so that the digit typed below arrives before the answer does.
    service().replace(
        "POST", "/v1/financial/bill-payments/simulate", FakeAnswer::json(slip).after(std::chrono::milliseconds(200)));
    auto* dialog = open<PayBillDialog>(showPayBillDialog(m_host, std::nullopt, std::nullopt, countUnconfirmed()));
    type(dialog->lineField(), laboratoryLine);
    QTest::keyClick(dialog->lineField(), Qt::Key_Return);
    // Proves that the edit falls inside the read; without it the checks below could pass on a read
    // that had already ended.
    ASSERT_TRUE(dialog->isReading());
    type(dialog->lineField(), QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isReading(); }));
    EXPECT_FALSE(dialog->slip()) << "the answer was for the line before the edit";
    EXPECT_FALSE(dialog->payButton()->isVisible());
    EXPECT_FALSE(shows(dialog, QStringLiteral("LABORATORIO PROTESE SUL")));
    // Looked up by its label, so a missing button gives null and has to stop the test before it is
    // used.
    QAbstractButton* read = button(dialog, QStringLiteral("Ler boleto"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEnabled());
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([this] { return closed; }));
}

// A boleto scheduled, then its line edited: the day goes with the boleto it was chosen for.
// The field's example shows a whole boleto line, the five groups it is typed in, on the smaller window too.
TEST_F(OutflowDialogsTest, TheBoletoFieldShowsItsWholeExampleLine)
{
    // The smaller window has to be set before the dialog opens, so that the field is laid out for
    // it from the start.
    resizeWindow(1024, 700);
    auto* dialog = open<PayBillDialog>(showPayBillDialog(m_host, std::nullopt, std::nullopt, countUnconfirmed()));
    settleLayouts();
    // On failure the message lists the cut texts in the whole dialog, which shows where the space
    // went.
    EXPECT_FALSE(cutsItsText(dialog->lineField())) << cutTextsUnder(dialog).join(u'\n').toStdString();
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
}

TEST_F(OutflowDialogsTest, ABoletoIsScheduledAndEditingTheLineDropsTheDay)
{
    auto* dialog = open<PayBillDialog>(showPayBillDialog(m_host, std::nullopt, std::nullopt, countUnconfirmed()));
    EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("payBillEntry"))) << "no entry, no description";
    // Enter starts a read just as the button does, so an empty field has to be refused here as
    // well.
    QTest::keyClick(dialog->lineField(), Qt::Key_Return);
    EXPECT_TRUE(sent("/v1/financial/bill-payments/simulate").empty()) << "Enter on an empty field reads nothing";
    type(dialog->lineField(), laboratoryLine);
    QTest::keyClick(dialog->lineField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([dialog] { return dialog->slip().has_value(); }));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Laboratório Prótese Sul")));
    EXPECT_FALSE(shows(dialog, QStringLiteral("Tarifa do Asaas"))) << "no fee, no fee row";
    EXPECT_EQ(dialog->payButton()->text(), QString::fromUtf8("Pagar R$\u00a0230,00"));

    // The date picker's answer is queued before "Agendar" is clicked, since that click asks for
    // it.
    answers().answerNext(datePickerKey, QVariant(QDate(2026, 12, 24)));
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->scheduleDate().has_value(); }));
    EXPECT_EQ(dialog->payButton()->text(), QStringLiteral("Agendar pagamento"));
    EXPECT_TRUE(shows(dialog, QString::fromUtf8("Agendado para 24/12/2026 — o saldo precisa estar lá no dia")));
    settleLayouts();
    grabToPng(dialog, "pay_bill_scheduled");

    type(dialog->lineField(), QStringLiteral("1"));
    EXPECT_FALSE(dialog->slip());
    EXPECT_FALSE(dialog->scheduleDate()) << "the day went with its boleto";
    // The backspace restores the original line, but the earlier read does not come back: the line
    // has to be read again. After that the button says "Pagar" and not "Agendar pagamento", so the
    // old day is not kept either.
    QTest::keyClick(dialog->lineField(), Qt::Key_Backspace);
    dialog->findChild<QPushButton*>(QStringLiteral("payBillRead"))->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->slip().has_value(); }));
    EXPECT_EQ(dialog->payButton()->text(), QString::fromUtf8("Pagar R$\u00a0230,00"));

    // A day other than the first one, so the notice and the request show which choice was used.
    answers().answerNext(datePickerKey, QVariant(QDate(2026, 12, 22)));
    ASSERT_TRUE(click(dialog, QStringLiteral("Agendar")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->scheduleDate().has_value(); }));
    const qint64 before = balance();
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    dialog->payButton()->click();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(result, true);
    EXPECT_TRUE(noticeShown(QStringLiteral("Pagamento agendado para 22/12/2026.")));
    EXPECT_EQ(balance(), before) << "a scheduled payment leaves on its day";
    const QJsonObject body = sent("/v1/financial/bill-payments").back().json().toObject();
    // The service gets the date as year-month-day, while the dialog and the notice show it as
    // day/month/year.
    EXPECT_EQ(body.value(u"schedule_date"), QJsonValue("2026-12-22"));
    // The dialog was opened without a financial entry, so the field is left out of the request.
    EXPECT_FALSE(body.contains(u"financial_entry_id"));
    EXPECT_EQ(body.value(u"identification_field"), QJsonValue(laboratoryLine));
}

TEST_F(OutflowDialogsTest, AnOverdueBoletoIsPaidTodayWithItsFee)
{
    // Opened for an existing entry: its description is shown in the dialog and its id goes out
    // with the payment.
    auto* dialog = open<PayBillDialog>(
        showPayBillDialog(m_host, QStringLiteral("Conta de luz"), QStringLiteral("fe47"), countUnconfirmed()));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Conta de luz")));
    type(dialog->lineField(), energyLine);
    dialog->findChild<QPushButton*>(QStringLiteral("payBillRead"))->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->slip().has_value(); }));
    EXPECT_TRUE(showsBadge(dialog, QStringLiteral("Vencido")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Boleto vencido: o pagamento sai hoje")));
    // button() gives null here: the choice is absent, not merely disabled.
    EXPECT_FALSE(button(dialog, QStringLiteral("Agendar"))) << "an overdue boleto cannot be scheduled";
    EXPECT_TRUE(shows(dialog, QStringLiteral("Juros e multa")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Tarifa do Asaas")));
    // Interest has a row of its own but is not added to this total. The balance check below
    // expects the same 45869 cents.
    EXPECT_EQ(dialog->payButton()->text(), QString::fromUtf8("Pagar R$\u00a0458,69")) << "value plus fee only";
    settleLayouts();
    grabToPng(dialog, "pay_bill_overdue");
    const qint64 before = balance();
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    dialog->payButton()->click();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(balance(), before - 45869);
    const QJsonObject body = sent("/v1/financial/bill-payments").back().json().toObject();
    EXPECT_EQ(body.value(u"financial_entry_id"), QJsonValue("fe47"));
    EXPECT_FALSE(body.contains(u"schedule_date"));
}

// The money leaves but its answer is lost: the dialog says not to pay again, the page hears of it, and paying
// again sends the very same request, which the service answers without moving the money a second time.
TEST_F(OutflowDialogsTest, ALostAnswerIsNeverPaidTwice)
{
    auto* dialog = open<PayPixDialog>(showPayPixDialog(m_host, countUnconfirmed()));
    type(dialog->codeField(), dentalSulPix);
    dialog->readButton()->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->decoded().has_value(); }));
    const qint64 before = balance();
    // Switched on after the code was read. The refusal that asks for the confirmation code still
    // arrives, and the answer lost is that of the payment itself.
    setSwitch("lose_outflow_answer", true);
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    dialog->payButton()->click();
    // The page is told first; the pay button becomes usable again afterwards, and only then are
    // the notices and the balance compared.
    ASSERT_TRUE(waitUntil([this] { return unconfirmed == 1; }));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->payButton()->isEnabled(); }));
    const QStringList shown = notices();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QStringLiteral("NÃO pague de novo"))) << shown.last().toStdString();
    EXPECT_FALSE(closed);
    EXPECT_EQ(balance(), before - 15000) << "the money did leave";
    settleLayouts();
    grabToPng(&window(), "pay_pix_unconfirmed");

    setSwitch("lose_outflow_answer", false);
    // No code is queued for this click. The repeated payment uses the code already given, so it
    // must not ask for another one.
    dialog->payButton()->click();
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(result, true);
    EXPECT_EQ(balance(), before - 15000) << "and only once";
    const auto requests = sent("/v1/financial/pix-payments");
    ASSERT_EQ(requests.size(), 3u) << "the refusal, the lost payment, the same payment again";
    // The key and the body both have to match the lost request. Request 0 is the refusal that had
    // no code and is not part of the comparison.
    EXPECT_EQ(requests[2].header("Idempotency-Key"), requests[1].header("Idempotency-Key"));
    EXPECT_EQ(requests[2].json(), requests[1].json()) << "with the same code";
    // The one queued code was used by the first payment, so nothing is left over.
    EXPECT_FALSE(answers().hasPending(outflowCodeDialogKey));
}

// After a lost answer the user may paste the same Pix code or boleto line again, or retype the same amount:
// that is still the same outflow and goes under its first key. Another amount is another withdrawal.
TEST_F(OutflowDialogsTest, AnOutflowTypedBackAfterALostAnswerKeepsItsKey)
{
    auto* pix = open<PayPixDialog>(showPayPixDialog(m_host, countUnconfirmed()));
    // The comma turns the click, which returns nothing, into true, and the click happens only when
    // the code was read and can be paid. The field is not emptied here; since typing appends, the
    // second call needs the clear() made before it.
    const auto readAndPay = [&] {
        type(pix->codeField(), dentalSulPix);
        pix->readButton()->click();
        return waitUntil([pix] { return pix->decoded().has_value() && pix->payButton()->isEnabled(); })
            && (pix->payButton()->click(), true);
    };
    const qint64 before = balance();
    setSwitch("lose_outflow_answer", true);
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    ASSERT_TRUE(readAndPay());
    ASSERT_TRUE(waitUntil([this] { return unconfirmed == 1; }));
    ASSERT_TRUE(waitUntil([pix] { return pix->payButton()->isEnabled(); }));
    setSwitch("lose_outflow_answer", false);
    // Emptying the field drops the read, so the key of the lost payment has to survive without it
    // and be matched to the code once it is pasted again.
    pix->codeField()->clear();
    ASSERT_TRUE(readAndPay()) << "the code pasted again is read again";
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(balance(), before - 15000) << "the Pix left once";
    const auto payments = sent("/v1/financial/pix-payments");
    // The refusal, the lost payment and its repetition, so indexes 1 and 2 are the two that have
    // to be equal.
    ASSERT_EQ(payments.size(), 3u);
    EXPECT_EQ(payments[2].header("Idempotency-Key"), payments[1].header("Idempotency-Key"));
    EXPECT_EQ(payments[2].json(), payments[1].json());

    // open() sets `closed` back to false. The helper below relies on that, because it takes
    // `closed` as a sign that the withdrawal went through.
    auto* withdraw = open<WithdrawDialog>(showWithdrawDialog(m_host, countUnconfirmed()));
    ASSERT_TRUE(waitUntil([withdraw] { return !withdraw->isLoadingQuote(); }));
    type(withdraw->pixKeyField(), QStringLiteral("financeiro@clinica.exemplo"));
    // Returns once the dialog has closed or has reported one more unknown outcome and can send
    // again. The count is taken before the click, so earlier losses do not end the wait.
    const auto send = [&](const QString& digits) {
        withdraw->amountField()->clear();
        type(withdraw->amountField(), digits);
        const int sends = unconfirmed;
        withdraw->sendButton()->click();
        return waitUntil([&] { return closed || (unconfirmed > sends && withdraw->sendButton()->isEnabled()); });
    };
    setSwitch("lose_outflow_answer", true);
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    ASSERT_TRUE(send(QStringLiteral("10000")));
    // Another amount is a new withdrawal and asks for its own code, so a second one is queued. The
    // same amount typed again, further down, gets none.
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    ASSERT_TRUE(send(QStringLiteral("20000"))) << "another amount";
    setSwitch("lose_outflow_answer", false);
    ASSERT_TRUE(send(QStringLiteral("20000"))) << "that amount typed again";
    EXPECT_EQ(result, true);
    const auto transfers = sent("/v1/financial/transfers");
    ASSERT_EQ(transfers.size(), 5u) << "a refusal, the lost one, a refusal, the other lost one, its retry";
    // Index 1 is the lost withdrawal of R$ 100,00, index 3 the lost one of R$ 200,00 and index 4
    // its repetition. The keys differ between the amounts and match within the same one.
    EXPECT_NE(transfers[3].header("Idempotency-Key"), transfers[1].header("Idempotency-Key"));
    EXPECT_EQ(transfers[3].json().toObject().value(u"value_cents"), QJsonValue(20000));
    EXPECT_EQ(transfers[4].header("Idempotency-Key"), transfers[3].header("Idempotency-Key"));
    EXPECT_EQ(transfers[4].json(), transfers[3].json());

    auto* bill = open<PayBillDialog>(
        showPayBillDialog(m_host, QStringLiteral("Conta de luz"), QStringLiteral("fe47"), countUnconfirmed()));
    // Empties the field itself, unlike the Pix helper, so it can be called twice without the line
    // being typed behind itself.
    const auto readAndPayBill = [&] {
        bill->lineField()->clear();
        type(bill->lineField(), energyLine);
        bill->findChild<QPushButton*>(QStringLiteral("payBillRead"))->click();
        return waitUntil([bill] { return bill->slip().has_value() && bill->payButton()->isEnabled(); })
            && (bill->payButton()->click(), true);
    };
    // Read again here, because the Pix and the withdrawals above have already changed the balance.
    const qint64 beforeBill = balance();
    setSwitch("lose_outflow_answer", true);
    answers().answerNext(outflowCodeDialogKey, QVariant(QStringLiteral("123456")));
    // The count goes on over the whole test and is 3 by now, one for the Pix and two for the
    // withdrawals, so the next loss is measured against this value.
    const int lostBefore = unconfirmed;
    ASSERT_TRUE(readAndPayBill());
    ASSERT_TRUE(waitUntil([&] { return unconfirmed > lostBefore && bill->payButton()->isEnabled(); }));
    setSwitch("lose_outflow_answer", false);
    ASSERT_TRUE(readAndPayBill()) << "the line typed again is read again";
    ASSERT_TRUE(waitUntil([this] { return closed; }));
    EXPECT_EQ(balance(), beforeBill - 45869) << "the boleto was paid once";
    const auto bills = sent("/v1/financial/bill-payments");
    ASSERT_EQ(bills.size(), 3u);
    EXPECT_EQ(bills[2].header("Idempotency-Key"), bills[1].header("Idempotency-Key"));
    // Four codes were queued, one for the Pix, two for the withdrawals and one for the boleto, and
    // all have been used; none of the repeated sends needed one.
    EXPECT_FALSE(answers().hasPending(outflowCodeDialogKey));
}
