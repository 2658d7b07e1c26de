// The register-payment dialog as reception uses it against the development service: a card sale in three
// instalments with the machine's fee, a partial payment whose balance moves to a new instalment with
// interest, a discount the single split follows, the patient's credit, a receipt on a settled entry, the
// lists failing to load, and a payment that cannot be left while it is stored. The clinic's day is fixed
// (16 December 2026).

#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payments/register_payment_dialog.h"
#include "features/payments/widgets/balance_installment_row.h"
#include "features/payments/widgets/payment_callout.h"
#include "features/payments/widgets/payment_split_row.h"

#include "chosen_file_picker.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Holds what the tests share: a dialog opened over a host widget, the answer it closes with, and
// readers for what reached the development service. A test opens the dialog, drives its fields by
// object name, waits for `result`, then compares the request that was sent with what the service
// now holds. Anything the service must answer differently has to be set before `open`, because the
// entry is read there and the lists load right after.
class RegisterPaymentDialogTest : public ScreenTest
{
protected:
    // The base set-up comes first, since the window and the services used here belong to it. The
    // tests start from the wide window; those that narrow it do so themselves. The host is made
    // last and is needed by every `open`.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        m_host = show(new QWidget);
    }

    // Reads the entry through the API and waits for the answer. It serves twice: to hand the
    // dialog its entry and, after a payment, to see the state the service kept.
    QJsonObject demoEntry(const QString& id) { return waitForTask(api().financial().getFinancialEntry(id)); }

    // Shows the dialog and returns it while it is still open. The call that shows it only answers
    // once it closes, so the answer goes to `result` through the callback and the dialog itself is
    // looked up among the visible ones.
    RegisterPaymentDialog* open(const QString& entryId, RegisterPaymentOptions options = {})
    {
        // An answer left from an earlier dialog would satisfy the next wait for `result` at once.
        result.reset();
        whileAlive(m_host, showRegisterPaymentDialog(m_host, demoEntry(entryId), std::move(options)),
            [this](bool stored) { result = stored; });
        RegisterPaymentDialog* dialog = nullptr;
        // The condition stores the pointer as it tests it, so the last try leaves the dialog
        // found. A timeout is recorded as a failure but does not stop the test, and null is
        // returned.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RegisterPaymentDialog>()) != nullptr; }));
        return dialog;
    }

    // Opens the dialog for `entryId` with its one split going to the Itaú account.
    RegisterPaymentDialog* openToItau(const QString& entryId)
    {
        RegisterPaymentDialog* dialog = open(entryId);
        // `open` only records a failure when no dialog appears, so null has to be passed on here;
        // callers assert on it before going further.
        if (!dialog)
            return nullptr;
        // The destination select offers the accounts, so choosing one before they arrive would
        // find no such option.
        waitForAccounts(dialog);
        auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
        EXPECT_TRUE(
            chooseOption(part<AppSelectField>(row, "splitDestination"), "Itaú — conta corrente - 341 - Itaú Unibanco"));
        return dialog;
    }

    // Waits until the accounts reached the split's destination select.
    static void waitForAccounts(RegisterPaymentDialog* dialog)
    {
        // Ends only when at least one account is there. A test whose service has no accounts has
        // to wait for `referencesLoaded` instead, or this would run into its timeout.
        EXPECT_TRUE(waitUntil([dialog] { return !dialog->draft().references.accounts.isEmpty(); }));
    }

    // A file of `bytes` bytes in `folder`, as a receipt the picker hands over.
    static QString writtenFile(const QTemporaryDir& folder, const char* name, qint64 bytes)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        // The file is closed when `file` goes out of scope, which also writes out what is
        // buffered, so the full size is on disk by the time a caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        return path;
    }

    template <typename T> static T* part(QWidget* root, const char* name)
    {
        // Searches all levels below `root` and gives null when the name is missing or the widget
        // is of another type. Where several widgets share a name, as with several splits, only the
        // first found is returned.
        return root->findChild<T*>(QString::fromLatin1(name));
    }

    // Lists the texts of the badges in use, in the order the widgets are found, so a comparison
    // with a list also checks their order.
    static QStringList badges(QWidget* root)
    {
        QStringList texts;
        for (const AppBadge* badge : root->findChildren<AppBadge*>()) {
            // `isHidden` looks at the badge's own state and not at its parents, so badges put away
            // by the row are left out while those in a part scrolled out of view still count.
            if (!badge->isHidden())
                texts.append(badge->label());
        }
        return texts;
    }

    // Gives the body of the latest payment posted for the entry. With none posted it gives an
    // empty object, as `back()` on an empty list would be undefined.
    QJsonObject lastPayment(const QString& entryId)
    {
        const auto sent = service().requestsTo("POST", "/v1/financial/entries/" + entryId + "/register-payment");
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // Leaves a dialog the test kept open, as the window's close would, and waits for its answer.
    void leave(RegisterPaymentDialog* dialog)
    {
        // `reject` is ignored while a payment is being stored; `forceReject` closes the dialog in
        // that state too, so this works for a test that left a request hanging.
        dialog->forceReject();
        ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
        // Here nothing was stored, so the answer has to be false: the opener has no reason to read
        // the entry again.
        EXPECT_FALSE(*result);
    }

    // Empty while the dialog is open, which differs from false, the answer of a dialog left
    // without a payment. True means the opener should read the entry again, because a payment was
    // stored or may have been.
    std::optional<bool> result;

private:
    // Parent of the dialogs and the object their answer is tied to; made anew for each test.
    QWidget* m_host = nullptr;
};

// Goes through one card sale from start to end: the notices about the day and the amount, the
// terms of the sale, the three window widths, then the request and what the service made of it.
// The amount and the day are changed and put back on the way, so the request must carry 180,00 and
// today.
TEST_F(RegisterPaymentDialogTest, CardInThreeInstalmentsShowsTheFeeAndGoesToReview)
{
    RegisterPaymentDialog* dialog = open("fe8"); // 180,00 open, by debit card
    waitForAccounts(dialog);
    // A day other than today is pointed out, with its information mark.
    auto* date = part<AppDateField>(dialog, "paymentDate");
    // The day cannot be cleared: the field ends in the calendar mark, not in a clear button.
    EXPECT_TRUE(date->findChildren<AppIconButton*>().isEmpty());
    auto* differs = part<QWidget>(dialog, "paymentDateDiffers");
    EXPECT_FALSE(differs->isVisibleTo(dialog));
    const QDate today = date->value();
    // The picker's answer is queued before the field is opened, because opening it is what asks
    // for the day. The other way round the picker would find no answer waiting.
    answers().answerNext(datePickerKey, QVariant(today.addDays(-1)));
    date->open();
    ASSERT_TRUE(waitUntil([differs, dialog] { return differs->isVisibleTo(dialog); }));
    EXPECT_FALSE(part<QLabel>(differs, "paymentDateDiffersIcon")->pixmap().isNull());
    // Going back to today proves that the notice leaves again, and it is also needed for the
    // `paid_at` compared at the end.
    answers().answerNext(datePickerKey, QVariant(today));
    date->open();
    ASSERT_TRUE(waitUntil([differs, dialog] { return !differs->isVisibleTo(dialog); }));
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->amountInput()->text(), "R$\u00a0180,00");
    // More than is open is only pointed out, with a warning mark.
    auto* excess = part<QWidget>(dialog, "splitsExcess");
    EXPECT_FALSE(excess->isVisibleTo(dialog));
    // Money fields read the typed digits as cents: 20000 is 200,00, which is 20,00 more than the
    // 180,00 open.
    retype(row->amountInput(), "20000");
    EXPECT_TRUE(excess->isVisibleTo(dialog));
    EXPECT_TRUE(shows(dialog, "Valor pago excede o restante em R$\u00a020,00 (juros/multa?)"));
    EXPECT_FALSE(part<QLabel>(excess, "splitsExcessIcon")->pixmap().isNull());
    // Lets the pending layout and painting run, so the picture shows the notice in its final
    // place.
    QCoreApplication::processEvents();
    grabToPng(dialog, "register_payment_excess");
    retype(row->amountInput(), "18000");
    EXPECT_FALSE(excess->isVisibleTo(dialog));
    // Method, machine, brand and number of instalments together lead to one rate of the machine,
    // the one sent below as "Visa 3x". The entry came in as debit card, so the method has to be
    // changed first.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(row, "splitMethod"), "Cartão de crédito"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(row, "splitDestination"), "Stone — recepção"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(row, "splitBrand"), "Visa"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(row, "splitInstallments"), "3x"));
    // 3,49 % of 180,00 is 6,282: 6,28 of fee. The sale falls 30 days after today.
    const QStringList shownBadges = QStringList(
        { "taxa 3,49%", "líquido R$\u00a0173,72", "cai em 15/01/2027", "fica Em análise até o repasse cair" });
    // The net amount is 180,00 less 6,28, which is 173,72. The whole list is compared, so a badge
    // too many, one missing or another order fails, and the badges present are printed.
    EXPECT_TRUE(waitUntil([&] { return badges(row) == shownBadges; })) << badges(row).join(" | ").toStdString();
    QCoreApplication::processEvents();
    grabToPng(dialog, "register_payment_card_1366");
    resizeWindow(1024, 700);
    QCoreApplication::processEvents();
    grabToPng(dialog, "register_payment_card_1024");
    // On a narrow window the controls go one under the other, and back side by side on a wide one.
    EXPECT_TRUE(row->isSideBySide());
    // The row changes its arrangement in answer to the resize, so the change is waited for and not
    // read straight away.
    resizeWindow(800, 700);
    ASSERT_TRUE(waitUntil([row] { return !row->isSideBySide(); }));
    QCoreApplication::processEvents();
    // Measures each control from the top of the row. The controls may sit in different inner
    // containers, and their own `y()` would then not be comparable.
    const auto top = [row](const char* name) {
        return row->findChild<QWidget*>(QString::fromLatin1(name))->mapTo(row, QPoint()).y();
    };
    EXPECT_LT(top("splitMethod"), top("splitDestination"));
    EXPECT_LT(top("splitDestination"), top("splitBrand"));
    EXPECT_LT(top("splitFeePayer"), row->amountInput()->mapTo(row, QPoint()).y());
    // Handling one round of layout events can queue another for the inner widgets, so a single
    // pass may leave the picture half arranged.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    grabToPng(dialog, "register_payment_card_800");
    resizeWindow(1366, 768);
    ASSERT_TRUE(waitUntil([row] { return row->isSideBySide(); }));
    // The row can already report the wide arrangement while its controls still have their old
    // positions, so the positions get their own wait.
    EXPECT_TRUE(waitUntil([&top] { return top("splitMethod") == top("splitDestination"); }));

    // Adds up gross and fee of the pending card receivables of this entry. Summing makes the check
    // hold whether the sale is kept as one receivable or as one for each instalment. Both sums
    // start at zero, so an entry without receivables gives 0 and 0.
    const auto cardSales = [this] {
        std::pair<qint64, qint64> grossAndFee;
        const QJsonObject answer = waitForTask(api().financial().getCardReceivables("pending"));
        for (const QJsonValue& receivable : answer.value("card_receivables").toArray()) {
            if (receivable.toObject().value("entry_id") == "fe8") {
                grossAndFee.first += receivable.toObject().value("gross_cents").toInteger();
                grossAndFee.second += receivable.toObject().value("fee_cents").toInteger();
            }
        }
        return grossAndFee;
    };
    // Read before confirming, so that receivables the entry may already have do not count: only
    // the difference is compared.
    const auto before = cardSales();
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    const QJsonArray splits = lastPayment("fe8").value("splits").toArray();
    ASSERT_EQ(splits.size(), 1);
    // The whole split is compared, so an extra field would fail as well. The fee payer was never
    // touched in this test, so "seller" is what the dialog sends by itself.
    EXPECT_EQ(splits.first().toObject(),
        QJsonObject({ { "amount_cents", 18000 }, { "payment_method", "credit_card" }, { "card_machine_id", "cm1" },
            { "card_brand", "Visa" }, { "card_rate_label", "Visa 3x" }, { "installments", 3 },
            { "fee_payer", "seller" } }));
    EXPECT_EQ(lastPayment("fe8").value("paid_at"), "2026-12-16");
    // The card's money has not arrived yet, so the entry waits in review and does not become paid,
    // as the last badge announced.
    EXPECT_EQ(demoEntry("fe8").value("status"), "in_review");
    const auto after = cardSales();
    EXPECT_EQ(after.first - before.first, 18000);
    // The service reaches the same fee as the badge: 3,49 % of 18000 cents is 628,2, rounded to
    // 628.
    EXPECT_EQ(after.second - before.second, 628);
    // Notices are looked up on the main window, because the dialog has closed by now.
    EXPECT_TRUE(noticesOn(window()).contains("Pagamento registrado."));
}

// The interest typed stays when its type changes and is read in the new way: 5,00 of interest is 5 %.
TEST_F(RegisterPaymentDialogTest, TheInterestTypedIsReadAgainWhenItsTypeChanges)
{
    RegisterPaymentDialog* dialog = open("fe1"); // 250,00 open
    waitForAccounts(dialog);
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(row, "splitDestination"), "Itaú — conta corrente - 341 - Itaú Unibanco"));
    // Leaves 50,00 of the 250,00 open, the base for both readings: 5,00 in money makes 55,00,
    // while 5 % of 50,00 is 2,50 and makes 52,50.
    retype(row->amountInput(), "20000");
    part<AppSwitch>(dialog, "reconcileBalance")->click();
    type(part<QLineEdit>(dialog, "interestAmount"), "500");
    // The last case repeats the first, so the way back from percentage to money is checked too,
    // and that no typed digit was lost in the two changes.
    const struct
    {
        const char* type;
        qint64 balance;
    } cases[] = {
        { "R$ (valor)", 5500 },
        { "% (porcentagem)", 5250 },
        { "R$ (valor)", 5500 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "interestType"), QString::fromUtf8(c.type)));
        // Asserted and not only expected, since reading the first element of an empty list is
        // undefined.
        ASSERT_EQ(dialog->draft().balance.size(), 1);
        EXPECT_EQ(dialog->draft().balance.first().cents, c.balance);
    }
}

// Pays part of an entry and moves the rest to a new instalment. The interest is typed once and
// must follow each later change of the amount paid, up to the request.
TEST_F(RegisterPaymentDialogTest, PartialPaymentMovesTheBalanceWithInterest)
{
    RegisterPaymentDialog* dialog = open("fe1"); // 250,00 open
    waitForAccounts(dialog);
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(row, "splitDestination"), "Itaú — conta corrente - 341 - Itaú Unibanco"));
    // 150,00 paid of 250,00 leaves the 100,00 named in the notice.
    retype(row->amountInput(), "15000");
    EXPECT_TRUE(shows(dialog, "Faltam R$\u00a0100,00"));
    part<AppSwitch>(dialog, "reconcileBalance")->click();
    EXPECT_TRUE(shows(dialog, "Cria nova(s) parcela(s) com o que faltou; esta fecha pelo valor pago."));
    // The seeded instalment's due day can be left open from its own field.
    auto* due = part<QWidget>(dialog, "balanceDue");
    const QList<QAbstractButton*> dueButtons = due->findChildren<QAbstractButton*>();
    EXPECT_TRUE(std::any_of(dueButtons.begin(), dueButtons.end(),
        [](const QAbstractButton* b) { return b->toolTip() == u"Deixar sem vencimento (em aberto)"; }));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "interestType"), "% (porcentagem)"));
    // A percentage field: 5 is 5 %, of the 100,00 left.
    type(part<QLineEdit>(dialog, "interestPercent"), "5");
    EXPECT_TRUE(shows(dialog, "Saldo com juros: R$\u00a0105,00"));
    // The balance and the side of the mode switch in force read in semi-bold.
    const auto semiBold = [dialog](const char* name) {
        auto* label = part<QLabel>(dialog, name);
        // A style sheet's font is only applied when a widget is polished, which otherwise happens
        // when it is first shown. Without this the weight read could be the one from before the
        // style.
        label->ensurePolished();
        return label->font().weight() == QFont::DemiBold;
    };
    EXPECT_TRUE(semiBold("balanceWithInterest"));
    EXPECT_TRUE(semiBold("balanceModeSimple"));
    EXPECT_FALSE(semiBold("balanceModeHybrid"));
    part<AppSwitch>(dialog, "hybridBalance")->click();
    EXPECT_FALSE(semiBold("balanceModeSimple"));
    EXPECT_TRUE(semiBold("balanceModeHybrid"));
    // Switched back, the balance must be a single instalment again; the assertion that follows
    // depends on it.
    part<AppSwitch>(dialog, "hybridBalance")->click();
    ASSERT_EQ(dialog->draft().balance.size(), 1);
    // 100,00 left plus 5 % of it, 5,00, is 105,00.
    EXPECT_EQ(dialog->draft().balance.first().cents, 10500);
    // The balance follows the splits: 200,00 paid leaves 50,00 and 2,50 of interest.
    retype(row->amountInput(), "20000");
    EXPECT_EQ(dialog->draft().balance.first().cents, 5250);
    QCoreApplication::processEvents(); // the layout of the sections that just appeared
    // The section lies further down in a scrolling area and would otherwise be missing from the
    // picture.
    dialog->scrollArea()->ensureWidgetVisible(part<QWidget>(dialog, "partialPaymentSection"));
    grabToPng(dialog, "register_payment_partial_1366");
    resizeWindow(1024, 700);
    QCoreApplication::processEvents();
    grabToPng(dialog, "register_payment_partial_1024");
    // On a narrow window the instalment's fields go one under the other.
    BalanceInstallmentRow* installment = nullptr;
    // The search also returns rows that exist but are not shown, so visibility decides. A single
    // instalment is on view here, and its row is the one measured.
    for (BalanceInstallmentRow* shown : dialog->findChildren<BalanceInstallmentRow*>()) {
        if (shown->isVisibleTo(dialog))
            installment = shown;
    }
    ASSERT_TRUE(installment);
    EXPECT_TRUE(installment->isSideBySide());
    resizeWindow(800, 700);
    ASSERT_TRUE(waitUntil([installment] { return !installment->isSideBySide(); }));
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    dialog->scrollArea()->ensureWidgetVisible(installment);
    grabToPng(dialog, "register_payment_partial_800");
    resizeWindow(1366, 768);
    ASSERT_TRUE(waitUntil([installment] { return installment->isSideBySide(); }));

    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    // The interest goes out as an amount, 250 cents, though it was typed as a percentage, and the
    // instalment already includes it: 5000 plus 250. The due day is 30 days after 16 December. Day
    // and method were not chosen in the test; they are what the new instalment starts with.
    EXPECT_EQ(lastPayment("fe1").value("remainder").toObject(),
        QJsonObject({ { "interest_cents", 250 },
            { "installments",
                QJsonArray { QJsonObject {
                    { "amount_cents", 5250 }, { "due_date", "2027-01-15" }, { "payment_method", "pix" } } } } }));
    const QJsonObject paid = demoEntry("fe1");
    EXPECT_EQ(paid.value("status"), "paid");
    // The entry's own amount drops from 250,00 to the 200,00 received, which is why it can be
    // paid; the rest now lives in the new instalment.
    EXPECT_EQ(paid.value("amount_cents").toInteger(), 20000);
}

// While its amount is untouched, the only split shows what is left after the discount. Once an
// amount is typed into it, later discounts leave it alone, until the discount covers everything
// and the split disappears.
TEST_F(RegisterPaymentDialogTest, TheOnlySplitFollowsTheDiscountUntilTypedByHand)
{
    // Gives the user the discount permission, before the dialog is opened, so that the discount
    // fields used below are on offer.
    changeUser({ { "permissions", QJsonArray { "financial.discount", "financial.write" } } });
    RegisterPaymentDialog* dialog = open("fe1");
    waitForAccounts(dialog);
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    // 10 % of 250,00 is 25,00, which leaves 225,00 in the split.
    type(part<QLineEdit>(dialog, "discountPercent"), "10");
    EXPECT_EQ(row->amountInput()->text(), "R$\u00a0225,00");
    EXPECT_TRUE(shows(dialog, "Valor após desconto: R$\u00a0225,00"));
    // Unlike the interest, a discount does not survive a change of its type: the 10 typed as a
    // percentage is dropped and the split is back at the full 250,00.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "discountType"), "R$ (valor)"));
    EXPECT_EQ(row->amountInput()->text(), "R$\u00a0250,00");
    // From here the split belongs to the user. The 25,00 of discount typed next would make it
    // 225,00 if it still followed, but it stays at 100,00.
    retype(row->amountInput(), "10000");
    type(part<QLineEdit>(dialog, "discountAmount"), "2500");
    EXPECT_EQ(row->amountInput()->text(), "R$\u00a0100,00");
    // All of it as discount: no method is asked and nothing but the discount is sent.
    retype(part<QLineEdit>(dialog, "discountAmount"), "25000");
    EXPECT_TRUE(shows(dialog, "Cortesia integral: o saldo será quitado sem forma de pagamento."));
    // The 100,00 typed earlier is still in the hidden row, yet it must not be sent; the empty list
    // of splits below checks that.
    EXPECT_FALSE(row->isVisibleTo(dialog));
    // The settled notice wears the hand holding a heart.
    const PaymentCallout* settled = nullptr;
    // The dialog can hold several callouts, some hidden, so the one wanted is found by being
    // visible and by how its text begins.
    for (const PaymentCallout* callout : dialog->findChildren<PaymentCallout*>()) {
        if (callout->isVisibleTo(dialog) && callout->text().startsWith(u"Cortesia"))
            settled = callout;
    }
    ASSERT_TRUE(settled);
    // The icon is recognised by drawing the expected one in the same colour and size and comparing
    // the pixels, so a wrong colour fails as well as a wrong icon.
    EXPECT_EQ(settled->findChild<QLabel*>(QStringLiteral("paymentCalloutIcon"))->pixmap().toImage(),
        themedIcon(u"volunteer_activism", appColors().success).pixmap(18, 18).toImage());
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_EQ(lastPayment("fe1").value("splits").toArray().size(), 0);
    // The discount is sent in cents with its type, and 25000 is the whole open amount, so the
    // entry is settled with no money received.
    EXPECT_EQ(lastPayment("fe1").value("discount").toObject(),
        QJsonObject({ { "type", "fixed" }, { "value_cents", 25000 } }));
}

// The offer is limited to what is open: of 200,00 of credit only 150,00 is proposed. Using it
// settles the entry at once, without the split or the confirm button.
TEST_F(RegisterPaymentDialogTest, PatientCreditPaysTheOpenAmount)
{
    RegisterPaymentDialog* dialog = open("fe24"); // 150,00 open; the patient holds 200,00 of credit
    // The credit is asked of the service after the dialog opens, so its button appears only later.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Usar crédito (R$\u00a0150,00)") != nullptr; }));
    EXPECT_TRUE(shows(dialog, "Este paciente tem R$\u00a0200,00 de crédito."));
    EXPECT_EQ(button(dialog, "Usar crédito (R$\u00a0150,00)")->property("variant").toString(), u"tonal");
    // The offer and its button wear the piggy bank.
    const auto drawn = [](const QPixmap& pixmap) { return pixmap.toImage(); };
    const auto* mark = dialog->findChild<QLabel*>(QStringLiteral("paymentCalloutIcon"));
    ASSERT_TRUE(mark);
    // The offer's mark and its button use the same icon in two different shades, so each is
    // compared with its own.
    EXPECT_EQ(drawn(mark->pixmap()), drawn(themedIcon(u"savings", appColors().sage800).pixmap(18, 18)));
    EXPECT_EQ(drawn(button(dialog, "Usar crédito (R$\u00a0150,00)")->icon().pixmap(18, 18)),
        drawn(themedIcon(u"savings", appColors().sage700).pixmap(18, 18)));
    grabToPng(dialog, "register_payment_credit_offer");
    ASSERT_TRUE(click(dialog, "Usar crédito (R$\u00a0150,00)"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // Credit is applied through the patient's route, not through the payment route, and the one
    // click must send exactly one request.
    const auto sent = service().requestsTo("POST", "/v1/patients/12/credit/apply");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.back().json().toObject().value("allocations").toArray().first().toObject(),
        QJsonObject({ { "entry_id", "fe24" }, { "amount_cents", 15000 } }));
    EXPECT_TRUE(noticesOn(window()).contains("Crédito de R$\u00a0150,00 usado nesta cobrança."));
    EXPECT_EQ(demoEntry("fe24").value("status"), "paid");
}

// With nothing left to pay, the dialog only adds receipts: its button changes its text, and
// confirming without a file is refused before anything is sent.
TEST_F(RegisterPaymentDialogTest, SettledEntryTakesOnlyReceipts)
{
    RegisterPaymentDialog* dialog = open("fe2");
    EXPECT_TRUE(shows(dialog,
        "Esta parcela já está totalmente quitada. Você pode anexar comprovantes de pagamento "
        "abaixo."));
    auto* submit = part<QPushButton>(dialog, "registerPaymentSubmit");
    EXPECT_EQ(submit->text(), "Anexar comprovante");
    EXPECT_EQ(part<QPushButton>(dialog, "receiptAttach")->icon().name(), "upload");
    // The notes start two lines high and grow with what is typed up to four.
    auto* notes = part<QPlainTextEdit>(dialog, "paymentNotes");
    QList<int> heights;
    // The texts have none, two, three, four and six lines. The height has to be equal for the
    // first two, grow for three and four, and stay the same for six.
    for (const char* text : { "", "um\ndois", "um\ndois\ntrês", "um\ndois\ntrês\nquatro", "1\n2\n3\n4\n5\n6" }) {
        notes->setPlainText(QString::fromUtf8(text));
        // The new height only takes effect once the layout has run, so each one is read after the
        // events.
        QCoreApplication::processEvents();
        heights.append(notes->height());
    }
    EXPECT_EQ(heights.at(0), heights.at(1));
    EXPECT_LT(heights.at(1), heights.at(2));
    EXPECT_LT(heights.at(2), heights.at(3));
    EXPECT_EQ(heights.at(3), heights.at(4));
    notes->clear();
    submit->click();
    EXPECT_TRUE(noticesOn(window()).contains("Anexe ao menos um comprovante para salvar."));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/entries/fe2/register-payment").empty());
    // The patient's credit is not even asked for, as there is no open amount it could pay.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients/2/credit").empty());
    leave(dialog);
}

// A failed list must not look like an empty one: the dialog offers a retry instead of the hint to
// register an account. The machines handed in by the opener are used as they are, before and after
// the retry.
TEST_F(RegisterPaymentDialogTest, FailedListsOfferARetryAndKeepTheGivenMachines)
{
    service().replace("GET", "/v1/financial/bank-accounts", FakeAnswer::json(QJsonObject(), 500));
    RegisterPaymentOptions options;
    // Of the two machines given, the one marked inactive is left out, so the dialog counts one.
    // The first does not say whether it is active and counts as active.
    options.cardMachines = JsonList { QJsonObject { { "id", "cmX" }, { "name", "Maquininha da recepção" } },
        QJsonObject { { "id", "cmY" }, { "name", "Desativada" }, { "is_active", false } } };
    RegisterPaymentDialog* dialog = open("fe8", options);
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, "Não foi possível carregar as contas e maquininhas."); }));
    EXPECT_FALSE(
        shows(dialog, "Nenhuma conta cadastrada. Cadastre em Financeiro › Configurações › Contas (basta o nome)."));
    EXPECT_EQ(dialog->draft().references.machines.size(), 1);
    EXPECT_TRUE(service().requestsTo("GET", "/v1/financial/card-machines").empty());
    // The split has no destination yet, so the payment is refused with a notice that names what is
    // missing.
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    EXPECT_TRUE(noticesOn(window()).contains("Escolha onde o pagamento entrou (conta ou maquininha)."));

    // The answer is changed before the retry is clicked, so the second request succeeds.
    service().replace("GET", "/v1/financial/bank-accounts",
        FakeAnswer::json(
            QJsonObject { { "bank_accounts", QJsonArray { QJsonObject { { "id", "ba1" }, { "name", "Itaú" } } } } }));
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    waitForAccounts(dialog);
    EXPECT_FALSE(shows(dialog, "Não foi possível carregar as contas e maquininhas."));
    EXPECT_EQ(dialog->draft().references.machines.size(), 1);
    leave(dialog);
}

// Without bank accounts the hint to register one follows what the split's method can reach: a card reaches the
// machines, cash nothing, and Pix only a machine that takes Pix.
TEST_F(RegisterPaymentDialogTest, WithoutAccountsTheHintFollowsWhatTheMethodReaches)
{
    // An empty list answered without error, unlike a failed request: only this case may show the
    // hint.
    service().replace(
        "GET", "/v1/financial/bank-accounts", FakeAnswer::json(QJsonObject { { "bank_accounts", QJsonArray() } }));
    RegisterPaymentOptions options;
    // The machine does not say that it takes Pix, which is why the hint is expected for Pix below
    // even though there is a machine.
    options.cardMachines = JsonList { QJsonObject { { "id", "cmX" }, { "name", "Maquininha da recepção" } } };
    RegisterPaymentDialog* dialog = open("fe8", options); // by debit card
    // The accounts stay empty here, so waiting for the first of them would never end; the loaded
    // mark tells that the answer came.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->draft().referencesLoaded; }));
    const QString hint
        = QStringLiteral("Nenhuma conta cadastrada. Cadastre em Financeiro › Configurações › Contas (basta o nome).");
    auto* method = part<AppSelectField>(dialog, "splitMethod");
    // Ends on a card again after two methods that show the hint, so that its disappearing is
    // checked as well as its appearing.
    for (const auto& [label, hinted] : { std::pair { "Cartão de débito", false }, std::pair { "Dinheiro", true },
             std::pair { "PIX", true }, std::pair { "Cartão de crédito", false } }) {
        ASSERT_TRUE(chooseOption(method, QString::fromUtf8(label)));
        EXPECT_EQ(shows(dialog, hint), hinted) << label;
    }
    leave(dialog);
}

// Between the request leaving and its answer, closing the dialog would hide whether the payment
// was stored. The ordinary ways out are therefore ignored, the confirm button is off and `result`
// stays empty.
TEST_F(RegisterPaymentDialogTest, CannotBeLeftWhileThePaymentIsStored)
{
    // The request gets no answer, which keeps the dialog in its saving state for as long as the
    // test looks at it.
    service().replace("POST", "/v1/financial/entries/{id}/register-payment", FakeAnswer::hanging());
    RegisterPaymentDialog* dialog = openToItau("fe1");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    // Waits until the request has reached the service, so the checks below run while the payment
    // is really under way.
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/financial/entries/fe1/register-payment").empty(); }));
    EXPECT_TRUE(dialog->isSaving());
    // The key and the direct call are both tried, because each is a way to close a dialog.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(part<QPushButton>(dialog, "registerPaymentSubmit")->isEnabled());
    // It reads "Registrando..." with nothing drawn over the words.
    EXPECT_EQ(part<QPushButton>(dialog, "registerPaymentSubmit")->text(), "Registrando...");
    // The button may own a spinner; what matters is that none is visible over the text.
    for (const BusySpinner* spinner : part<QPushButton>(dialog, "registerPaymentSubmit")->findChildren<BusySpinner*>())
        EXPECT_FALSE(spinner->isVisible());
    leave(dialog);
}

// A refusal is a definite answer, unlike a lost one: the dialog leaves its saving state, keeps
// what was filled in and can be confirmed again or left with false.
TEST_F(RegisterPaymentDialogTest, RefusedPaymentKeepsTheDialogOpen)
{
    service().replace("POST", "/v1/financial/entries/{id}/register-payment",
        FakeAnswer::json(QJsonObject { { "message", "Conta bloqueada." } }, 422));
    RegisterPaymentDialog* dialog = openToItau("fe1");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return !noticesOn(window()).isEmpty(); }));
    // Only the start is compared, so the test does not depend on how the service's message is put
    // after it.
    EXPECT_TRUE(noticesOn(window()).first().startsWith("Erro ao registrar pagamento: "));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isSaving());
    EXPECT_EQ(part<PaymentSplitRow>(dialog, "paymentSplitRow")->amountInput()->text(), "R$\u00a0250,00");
    leave(dialog);
}

// An entry without value can go two ways, and the amount field decides between them: with an
// amount it is an ordinary payment, and emptied again it is closed without money. The button's
// text and the fiscal note follow each change.
TEST_F(RegisterPaymentDialogTest, EntryWithoutValueIsSettledOrChargedAsTyped)
{
    RegisterPaymentDialog* dialog = open("fe67"); // came in without value
    auto* submit = part<QPushButton>(dialog, "registerPaymentSubmit");
    EXPECT_EQ(submit->text(), "Dar baixa");
    EXPECT_TRUE(shows(dialog,
        "Este atendimento entrou sem valor. Informe abaixo quanto foi cobrado para receber agora, "
        "ou confirme a baixa sem valor para ele sair das pendências."));
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    // The fiscal note is asked once there is an amount to receive.
    auto* nfse = part<AppSelectField>(dialog, "nfseMode");
    ASSERT_TRUE(nfse);
    EXPECT_FALSE(nfse->isVisibleTo(dialog));
    // The amount charged is typed in its own field and carried over to the split, so it is not
    // typed twice.
    type(part<QLineEdit>(dialog, "zeroAmount"), "15000");
    EXPECT_EQ(row->amountInput()->text(), "R$\u00a0150,00");
    EXPECT_EQ(submit->text(), "Confirmar pagamento");
    EXPECT_TRUE(nfse->isVisibleTo(dialog));
    // Emptying the field has to undo everything the amount brought: the split's value, the
    // button's text and the fiscal note.
    retype(part<QLineEdit>(dialog, "zeroAmount"), "");
    EXPECT_EQ(row->amountInput()->text(), "");
    EXPECT_EQ(submit->text(), "Dar baixa");
    EXPECT_FALSE(nfse->isVisibleTo(dialog));
    submit->click();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    // Comparing the whole body shows that a closing without money sends the day and an empty list
    // of splits, and no other field.
    EXPECT_EQ(lastPayment("fe67"), QJsonObject({ { "paid_at", "2026-12-16" }, { "splits", QJsonArray() } }));
    EXPECT_TRUE(noticesOn(window()).contains("Baixa registrada."));
}

// Paid beyond its amount but still open at the service: it is closed without money, never shown as settled.
TEST_F(RegisterPaymentDialogTest, EntryPaidBeyondItsAmountIsClosedWithoutMoney)
{
    // Changed in the service's store before opening, because the dialog works with the entry as
    // `open` reads it.
    devService().store().update(QStringLiteral("financial_entries"), QStringLiteral("fe1"),
        { { "paid_amount_cents", 30000 }, { "status", "partial" } });
    RegisterPaymentDialog* dialog = open("fe1"); // 250,00 due, 300,00 paid
    auto* submit = part<QPushButton>(dialog, "registerPaymentSubmit");
    EXPECT_EQ(submit->text(), "Dar baixa");
    EXPECT_FALSE(shows(dialog,
        "Esta parcela já está totalmente quitada. Você pode anexar comprovantes de pagamento "
        "abaixo."));
    EXPECT_TRUE(part<QLineEdit>(dialog, "zeroAmount")->isVisibleTo(dialog));
    EXPECT_EQ(part<QLabel>(dialog, "summaryTotal")->text(), "R$\u00a0250,00");
    // 250,00 less 300,00 would be minus 50,00; what remains is shown as zero and never as a
    // negative amount.
    EXPECT_EQ(part<QLabel>(dialog, "summaryRemaining")->text(), "R$\u00a00,00");
    QCoreApplication::processEvents();
    grabToPng(dialog, "register_payment_paid_beyond_1366");
    resizeWindow(1024, 700);
    QCoreApplication::processEvents();
    grabToPng(dialog, "register_payment_paid_beyond_1024");
    submit->click();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_EQ(lastPayment("fe1"), QJsonObject({ { "paid_at", "2026-12-16" }, { "splits", QJsonArray() } }));
    EXPECT_TRUE(noticesOn(window()).contains("Baixa registrada."));
    // The overpaid entry was still partial at the service, and closing it with no splits is what
    // makes it paid.
    EXPECT_EQ(demoEntry("fe1").value(u"status"), "paid");
    EXPECT_TRUE(service().requestsTo("GET", "/v1/patients/1/credit").empty());
}

// One confirmation leads to two separate changes: the fiscal mode is saved on the entry itself
// with a PUT, while the receipt goes with the payment as the id of a stored file.
TEST_F(RegisterPaymentDialogTest, ReceiptsAreUploadedAndAChangedFiscalModeIsSaved)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("comprovante.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 demo");
    // Closed by hand because `file` lives to the end of the test, and the content has to be on
    // disk before it is picked.
    file.close();
    // The picker is replaced before the dialog opens. The path is captured by reference, so it has
    // to outlive the use of the picker, as it does in this test.
    scope().overrideWith(filePickerProvider,
        [&path](ProviderScope&) { return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(path)); });
    RegisterPaymentDialog* dialog = open("fe1");
    waitForAccounts(dialog);
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(row, "splitDestination"), "Itaú — conta corrente - 341 - Itaú Unibanco"));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "nfseMode"), "Emitir ao quitar (NF pré-pronta)"));
    ASSERT_TRUE(click(dialog, "Anexar comprovante"));
    // The button's text counts the receipts, so its change tells that the file picked was
    // attached.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Anexar comprovante (1/3)") != nullptr; }));
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // Only the mode that was changed is sent, not the whole entry.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/financial/entries/fe1").back().json().toObject(),
        QJsonObject({ { "nfse_mode", "on_paid" } }));
    // One file was attached, so exactly one id is expected in the payment.
    EXPECT_EQ(lastPayment("fe1").value("receipt_stored_file_ids").toArray().size(), 1);
}

// At most three receipts: of a larger pick the first ones that fit are kept, and a file over 10 MB is refused
// by name while the others of its pick are attached.
TEST_F(RegisterPaymentDialogTest, ReceiptsKeepTheFirstThreeAndRefuseOneOverTenMegabytes)
{
    QTemporaryDir folder;
    const auto written = [&folder](const char* name, qint64 bytes) { return writtenFile(folder, name, bytes); };
    // 10 MB is 10 × 1024 × 1024 = 10485760 bytes. The first file is one byte over and is refused;
    // the second is exactly at the limit and is accepted.
    QStringList picked = { written("grande.pdf", 10485761), written("limite.png", 10485760), written("pix.jpg", 10),
        written("quarto.pdf", 10) };
    scope().overrideWith(filePickerProvider, [&picked](ProviderScope&) {
        return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
    });
    RegisterPaymentDialog* dialog = open("fe2");
    ASSERT_TRUE(click(dialog, "Anexar comprovante"));
    // Of four files the first three are looked at and one of them is refused, which leaves two
    // attached. The fourth does not move up into the free place.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Anexar comprovante (2/3)") != nullptr; }));
    EXPECT_TRUE(noticesOn(window()).contains("Arquivo \"grande.pdf\" muito grande. Máximo 10 MB."));
    EXPECT_TRUE(shows(dialog, "limite.png"));
    EXPECT_TRUE(shows(dialog, "pix.jpg"));
    EXPECT_FALSE(shows(dialog, "quarto.pdf")) << "only the first three of a pick are looked at";

    // With two attached only one place is left, so the first of this pick is taken and the second
    // is dropped.
    picked = { written("recibo.webp", 10), written("sobra.pdf", 10) };
    ASSERT_TRUE(click(dialog, "Anexar comprovante (2/3)"));
    ASSERT_TRUE(waitUntil([dialog] { return shows(dialog, "recibo.webp"); }));
    EXPECT_FALSE(shows(dialog, "sobra.pdf"));
    EXPECT_FALSE(part<QPushButton>(dialog, "receiptAttach")->isVisibleTo(dialog)) << "three attached";
    QAbstractButton* remove = nullptr;
    // Every receipt has a remove button with the same tooltip. The right one is the button whose
    // parent also shows the name of the file.
    for (auto* candidate : dialog->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == u"Remover" && candidate->isVisible() && shows(candidate->parentWidget(), "pix.jpg"))
            remove = candidate;
    }
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog] { return !shows(dialog, "pix.jpg"); }));
    // With one removed there is room again, so the attach button returns with its count at two.
    EXPECT_TRUE(button(dialog, "Anexar comprovante (2/3)"));
    leave(dialog);
}

// A receipt's line is made once the file is picked; Tab still reaches its remove button where it stands,
// before the attach button and the notes, not after the dialog's buttons.
TEST_F(RegisterPaymentDialogTest, AnAttachedReceiptKeepsItsPlaceInTheTabOrder)
{
    QTemporaryDir folder;
    const QStringList picked { writtenFile(folder, "pix.jpg", 1) };
    scope().overrideWith(filePickerProvider, [&picked](ProviderScope&) {
        return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
    });
    RegisterPaymentDialog* dialog = open("fe8");
    waitForAccounts(dialog);
    ASSERT_TRUE(click(dialog, "Anexar comprovante"));
    QAbstractButton* attach = nullptr;
    // The new text alone is not enough: focus skips a widget that is not visible, so the button
    // must be on view before the order is walked.
    ASSERT_TRUE(waitUntil([dialog, &attach] {
        attach = button(dialog, "Anexar comprovante (1/3)");
        return attach && attach->isVisible();
    }));
    QAbstractButton* remove = nullptr;
    ASSERT_TRUE(waitUntil([dialog, &remove] {
        // Searching only among the receipts keeps out a remove button from elsewhere in the
        // dialog.
        for (auto* candidate : part<QWidget>(dialog, "paymentReceipts")->findChildren<AppIconButton*>()) {
            if (candidate->toolTip() == u"Remover" && candidate->isVisible())
                remove = candidate;
        }
        return remove != nullptr;
    }));
    auto* amount = part<PaymentSplitRow>(dialog, "paymentSplitRow")->amountInput();
    // The order wanted, from the split's amount through the receipt's remove button and the attach
    // button to the notes. Only the order of these four is given; other stops may lie between
    // them.
    const QList<QWidget*> expected { amount, remove, attach, part<QPlainTextEdit>(dialog, "paymentNotes") };
    EXPECT_EQ(outOfTabOrder(tabStopsFrom(amount, 120), expected).toStdString(), "");
    leave(dialog);
}

// Enter and a click are one payment; one whose answer was lost is told as unconfirmed with the dialog kept, and
// confirmed again it goes under the first key, so the service holds it once.
TEST_F(RegisterPaymentDialogTest, APaymentWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    const QString route = QStringLiteral("/v1/financial/entries/fe1/register-payment");
    // The service counts a payment as stored but its answer does not arrive. The counter is shared
    // with the route's handler, so it can be read after the requests.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", route, [](const RecordedRequest&, int) { return QJsonObject {}; });
    RegisterPaymentDialog* dialog = open("fe1");
    waitForAccounts(dialog);
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(row, "splitDestination"), "Itaú — conta corrente - 341 - Itaú Unibanco"));
    // Enter in the amount field already confirms, and the click follows at once, before any
    // answer. The result of the click is not checked, since the button may be off by then.
    QTest::keyClick(row->amountInput(), Qt::Key_Return);
    click(dialog, "Confirmar pagamento");
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(window()).join(" | ").toStdString();
    EXPECT_EQ(service().requestsTo("POST", route).size(), 1u) << "Enter and the click are one payment";
    // The same dialog has to be on view, not a new one opened in its place.
    ASSERT_EQ(visibleDialog<RegisterPaymentDialog>(), dialog);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(row->amountInput()->text(), "R$\u00a0250,00") << "what was typed stays";

    // Nothing was changed since the first try, so this is the same payment and not a second one.
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    const std::vector<RecordedRequest> posts = service().requestsTo("POST", route);
    // Asserted, because the keys of both requests are read by position next.
    ASSERT_EQ(posts.size(), 2u);
    // The equal key is what lets the service recognise the repeated request; with a new one it
    // would store the payment twice.
    EXPECT_EQ(idempotencyKeys(posts).at(1), idempotencyKeys(posts).at(0));
    EXPECT_EQ(*stored, 1) << "the service holds one payment";
}

// The payment may be stored when its answer was lost: leaving with "Cancelar" tells the opener to read again.
TEST_F(RegisterPaymentDialogTest, APaymentLeftAfterALostAnswerHasTheOpenerReadAgain)
{
    const QString route = QStringLiteral("/v1/financial/entries/fe1/register-payment");
    // The service does the work and then drops the connection, so the payment exists although the
    // dialog never hears of it.
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork });
    RegisterPaymentDialog* dialog = openToItau("fe1");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return noticesOn(window()).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(window()).join(" | ").toStdString();
    ASSERT_FALSE(result.has_value());
    // The button may still be off when the notice appears, so the click waits for it.
    ASSERT_TRUE(clickOnceEnabled(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    // True although no success was ever seen: a needless reading costs little, while false would
    // leave the opener showing a paid entry as open.
    EXPECT_TRUE(*result);
    // Leaving sends nothing more; the only request is the one whose answer was lost.
    EXPECT_EQ(service().requestsTo("POST", route).size(), 1u);
}

// A credit use whose answer was lost may have paid the entry: tried again it goes under its first key, and left
// with "Cancelar" it tells the opener to read again.
TEST_F(RegisterPaymentDialogTest, ACreditUseLeftAfterALostAnswerHasTheOpenerReadAgain)
{
    const QString route = QStringLiteral("/v1/patients/12/credit/apply");
    // The fault holds for two requests, so the first try and its repetition both lose their answer
    // and the dialog is still open afterwards.
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork }, 2);
    RegisterPaymentDialog* dialog = open("fe24"); // 150,00 open; the patient holds 200,00 of credit
    const QString use = QStringLiteral("Usar crédito (R$\u00a0150,00)");
    ASSERT_TRUE(waitUntil([dialog, &use] { return button(dialog, use) != nullptr; }));
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, use, "POST", route));
    ASSERT_FALSE(result.has_value());
    ASSERT_TRUE(clickOnceEnabled(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
}

// In hybrid mode the user divides the balance, so the instalments no longer follow it by
// themselves. The dialog shows the difference while typing and refuses to confirm until they add
// up.
TEST_F(RegisterPaymentDialogTest, HybridBalanceAddsInstalmentsThatMustAddUp)
{
    RegisterPaymentDialog* dialog = open("fe1"); // 250,00 open
    waitForAccounts(dialog);
    auto* row = part<PaymentSplitRow>(dialog, "paymentSplitRow");
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(row, "splitDestination"), "Itaú — conta corrente - 341 - Itaú Unibanco"));
    retype(row->amountInput(), "15000");
    part<AppSwitch>(dialog, "reconcileBalance")->click();
    part<AppSwitch>(dialog, "hybridBalance")->click();
    ASSERT_TRUE(click(dialog, "Adicionar parcela"));
    const QList<BalanceDraft> balance = dialog->draft().balance;
    ASSERT_EQ(balance.size(), 2);
    // The added instalment starts at zero and the first keeps the full 100,00, so adding one does
    // not change the sum.
    EXPECT_EQ(balance.at(1).cents, 0);
    // 30 days after the first instalment's 15 January, which is 60 days after the payment.
    EXPECT_EQ(balance.at(1).dueDate, QDate(2027, 2, 14));
    // Split the 100,00 in two: until both add up, confirming is refused.
    QList<QLineEdit*> amounts;
    // Amount fields that are put away are left out, so the two found belong to the instalments in
    // use.
    for (QLineEdit* input : dialog->findChildren<QLineEdit*>("balanceAmount")) {
        if (!input->isHidden())
            amounts.append(input);
    }
    ASSERT_EQ(amounts.size(), 2);
    // The second is still zero, so the sum is 60,00. Lowering the first does not fill the second
    // with the difference.
    retype(amounts.at(0), "6000");
    EXPECT_TRUE(shows(dialog, "Parcelas somam R$\u00a060,00 de R$\u00a0100,00."));
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    EXPECT_TRUE(
        noticesOn(window()).contains("As parcelas do saldo somam R$\u00a060,00 e o saldo com juros é R$\u00a0100,00."));
    // 60,00 and 40,00 make the 100,00 of balance. No interest was typed, so nothing is added to
    // it.
    retype(amounts.at(1), "4000");
    ASSERT_TRUE(click(dialog, "Confirmar pagamento"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_EQ(lastPayment("fe1").value("remainder").toObject().value("installments").toArray().size(), 2);
}

} // namespace
