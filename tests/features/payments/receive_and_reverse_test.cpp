// Receiving a patient's payment across several charges (the last one reached in part, the rest as credit),
// undoing a receipt with its reason and re-splitting the pending instalments of a series, driven as a user would
// against the development service. The clinic's day is 16 December 2026.

#include "core/api/financial/financial_api.h"
#include "core/async/while_alive.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/payments/patient_receipt.h"
#include "features/payments/receive_patient_payment_dialog.h"
#include "features/payments/resplit_installments_dialog.h"
#include "features/payments/reverse_receipt_dialog.h"

#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens payment dialogs on a bare host widget, works their fields and buttons by object name and
// label, then checks what is shown, which requests the service received and what it has stored.
// Most tests go through await(), which starts the dialog's task, lets its outcome land in result
// and hands back the visible dialog. While result is empty the task is still running, so a test
// ends by confirming or rejecting the dialog and waiting for a value. The receipt preview test has
// a task without a bool, so it keeps its own flag.
class ReceiveAndReverseTest : public ScreenTest
{
protected:
    // The base fixture is set up first, then the window gets the wide size that the _1366
    // screenshots are named after, and the host comes last because dialogs are opened on it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        m_host = show(new QWidget);
    }

    // Reads the entry through the API at each call, so the same helper supplies a dialog's input
    // and, after a save, shows what the service stored.
    QJsonObject demoEntry(const QString& id) { return waitForTask(api().financial().getFinancialEntry(id)); }

    // Starts the dialog's task and waits until a dialog of the given type is visible. The task
    // runs on beside the test, and its bool reaches result only when it finishes. On a timeout the
    // test is marked failed and null is returned.
    template <typename Dialog> Dialog* await(QCoro::Task<bool> task)
    {
        // Clears the outcome of an earlier dialog, since one test may open several; a leftover
        // value would make the next wait for result end at once.
        result.reset();
        whileAlive(m_host, std::move(task), [this](bool done) { result = done; });
        Dialog* dialog = nullptr;
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion can only be used in a
        // function returning void.
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<Dialog>()) != nullptr; }));
        return dialog;
    }

    // Finds a descendant by type and object name at any depth. It gives null when there is none,
    // which the tests also use to show that a row was left out.
    template <typename T> static T* part(QWidget* root, const QString& name) { return root->findChild<T*>(name); }

    // While its request runs the button says so in words, with no spinner drawn over them.
    static void expectSaysWhileSent(QWidget* dialog, const char* text)
    {
        // The button is looked up by its sending text, so finding it already proves the label
        // changed. Call this straight after the click, before anything waits, or the answer may
        // have arrived and ended that state.
        const QAbstractButton* sending = button(dialog, QString::fromUtf8(text));
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(sending);
        EXPECT_FALSE(sending->isEnabled());
        for (const BusySpinner* spinner : sending->findChildren<BusySpinner*>())
            EXPECT_FALSE(spinner->isVisible());
    }

    QWidget* host() const { return m_host; }
    // Empty while the dialog's task runs, then the bool it ended with. Tests wait on has_value()
    // before reading it.
    std::optional<bool> result;

private:
    QWidget* m_host = nullptr;
};

TEST_F(ReceiveAndReverseTest, PaymentSpreadsOverChargesAndLeavesCredit)
{
    // Maria's charges: two overdue (fe1 250,00 since 85 days, fe90 300,00), a part-paid one (fe91, 208,00
    // open) and two due later (fe25, fe70), which start unchosen.
    JsonList entries;
    // The two charges due later are passed first, so the allocation expected below cannot come
    // from simply filling the list in the order given.
    for (const char* id : { "fe25", "fe70", "fe1", "fe90", "fe91", "fe13" })
        entries.append(demoEntry(QString::fromLatin1(id)));
    // Collects the ids handed to the print callback; it must still be empty at the end, as a plain
    // confirmation does not ask for a print.
    QStringList printed;
    auto* dialog = await<ReceivePatientPaymentDialog>(
        showReceivePatientPaymentDialog(host(), "1", entries, [&printed](const QString& id) { printed.append(id); }));
    EXPECT_FALSE(part<QCheckBox>(dialog, "receiveEntry-fe25")->isChecked());
    EXPECT_TRUE(part<QCheckBox>(dialog, "receiveEntry-fe1")->isChecked());
    EXPECT_FALSE(part<QCheckBox>(dialog, "receiveEntry-fe13")); // already paid
    // Any day from the program's first year up to today, none ahead.
    const auto* day = part<AppDateField>(dialog, "receiveDate");
    EXPECT_EQ(day->firstDate(), QDate(2020, 1, 1));
    EXPECT_EQ(day->lastDate(), QDate(2026, 12, 16));
    EXPECT_TRUE(day->findChildren<AppIconButton*>().isEmpty()) << "the day is never cleared";

    // The digits are cents: 40000 is R$ 400,00. fe1 takes its 25000 and is settled, the remaining
    // 15000 go to fe90 as a part payment, and nothing reaches fe91.
    type(part<QLineEdit>(dialog, "receive-amount"), "40000");
    EXPECT_EQ(part<QLabel>(dialog, "receiveAllocation-fe1")->text(), "Quita");
    EXPECT_EQ(part<QLabel>(dialog, "receiveAllocation-fe90")->text(), "Parcial R$\u00a0150,00");
    EXPECT_EQ(part<QLabel>(dialog, "receiveAllocation-fe91")->text(), "");
    // All 40000 found a charge, so there is no credit to announce.
    EXPECT_FALSE(part<QLabel>(dialog, "receive-credit-preview")->isVisibleTo(dialog));

    // The chosen charges take 25000 + 30000 + 20800 = 75800, so 4200 of the 80000 are left as
    // credit. The unchosen fe25 and fe70 do not absorb it.
    retype(part<QLineEdit>(dialog, "receive-amount"), "80000");
    EXPECT_EQ(part<QLabel>(dialog, "receive-credit-preview")->text(), "Fica de crédito do paciente: R$\u00a042,00");
    // Lets pending layout and paint events run, so the picture shows the new text and, further
    // down, the new window size.
    QCoreApplication::processEvents();
    grabToPng(dialog, "receive_patient_payment_1366");
    resizeWindow(1024, 700);
    QCoreApplication::processEvents();
    grabToPng(dialog, "receive_patient_payment_1024");
    // Kept as credit: nothing is allocated; switching back restores the choice.
    part<AppSwitch>(dialog, "receiveAsCredit")->click();
    // With the switch on, the whole 80000 is credit. Switching it off brings back the 4200 left
    // after the three chosen charges, so the ticks and the amount survived.
    EXPECT_EQ(dialog->creditCents(), 80000);
    part<AppSwitch>(dialog, "receiveAsCredit")->click();
    EXPECT_EQ(dialog->creditCents(), 4200);

    // No destination is chosen yet, so this press must stop at the field's error without sending
    // anything.
    ASSERT_TRUE(click(dialog, "Confirmar recebimento"));
    EXPECT_EQ(
        part<AppSelectField>(dialog, "receiveDestination")->frame()->errorText(), "Escolha onde o pagamento entrou");
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/receive-payment").empty());
    // The accounts arrive asynchronously, and the list holds one option besides them, so more than
    // one option means they have loaded.
    ASSERT_TRUE(
        waitUntil([dialog] { return part<AppSelectField>(dialog, "receiveDestination")->options().size() > 1; }));
    ASSERT_TRUE(chooseOption(part<AppSelectField>(dialog, "receiveDestination"), "Itaú — conta corrente"));
    ASSERT_TRUE(click(dialog, "Confirmar recebimento"));
    expectSaysWhileSent(dialog, "Registrando...");
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // Takes the latest request; the earlier press sent none.
    const QJsonObject body = service().requestsTo("POST", "/v1/patients/1/receive-payment").back().json().toObject();
    // Only the chosen charges are listed, each with its open amount: fe91 gets the 20800 still
    // open, not its full price. The allocations add up to 75800, and the 4200 of credit have no
    // line of their own.
    EXPECT_EQ(body.value("allocations").toArray(),
        QJsonDocument::fromJson(R"([
        {"entry_id": "fe1", "amount_cents": 25000}, {"entry_id": "fe90", "amount_cents": 30000},
        {"entry_id": "fe91", "amount_cents": 20800}])")
            .array());
    EXPECT_EQ(body.value("bank_account_id"), "ba1");
    // The day was not touched, so this is the field's starting value, the clinic's today, sent as
    // a plain date without a time.
    EXPECT_EQ(body.value("paid_at"), "2026-12-16");
    EXPECT_TRUE(noticesOn(window()).contains("Pagamento registrado. Ficou R$\u00a042,00 de crédito."));
    // Read again from the service: paying the open 20800 completes the part-paid charge.
    EXPECT_EQ(demoEntry("fe91").value("status"), "paid");
    EXPECT_TRUE(printed.isEmpty());
}

// Each charge row: its title, then its day (the appointment's start, else the due day, else the creation),
// whether it was carried out and what is still open.
TEST_F(ReceiveAndReverseTest, EachChargeRowSaysItsDayAndWhatIsOpen)
{
    // Each entry covers one step of the fallback. "a" has a start, which wins over its due day;
    // "b" has a null start and uses the due day; "c" has a due day that is no date and uses its
    // creation; "d" has none of them. "b" also lacks a description and is part paid.
    const JsonList entries {
        QJsonObject { { "id", "a" }, { "description", "Consulta" }, { "amount_cents", 5000 }, { "status", "pending" },
            { "appointment", QJsonObject { { "status", "completed" }, { "starts_at", "2026-12-10T13:00:00Z" } } },
            { "due_date", "2026-12-20" } },
        QJsonObject { { "id", "b" }, { "amount_cents", 7000 }, { "paid_amount_cents", 2000 }, { "status", "partial" },
            { "appointment", QJsonObject { { "status", "scheduled" }, { "starts_at", QJsonValue::Null } } },
            { "due_date", "2026-12-12" } },
        QJsonObject { { "id", "c" }, { "description", "Retorno" }, { "amount_cents", 3000 }, { "status", "pending" },
            { "due_date", "fim do mês" }, { "created_at", "2026-11-30T15:00:00Z" } },
        QJsonObject { { "id", "d" }, { "description", "Exame" }, { "amount_cents", 1000 }, { "status", "pending" } }
    };
    auto* dialog = await<ReceivePatientPaymentDialog>(showReceivePatientPaymentDialog(host(), "1", entries));
    // Titles and detail lines alternate in entry order. "b" is titled "Cobrança" and has 7000 -
    // 2000 = 5000 open. "d" begins with its status, with no empty day or stray separator before
    // it.
    for (const char* text : { "Consulta", "10/12/2026 · Realizado · Em aberto R$\u00a050,00", "Cobrança",
             "12/12/2026 · Não realizado · Em aberto R$\u00a050,00", "Retorno",
             "30/11/2026 · Não realizado · Em aberto R$\u00a030,00", "Exame",
             "Não realizado · Em aberto R$\u00a010,00" }) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(shows(dialog, QString::fromUtf8(text)));
    }
    // Closes without saving; the wait after it lets the task finish before the test ends.
    dialog->forceReject();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
}

// The notes take one line until more is typed, and scroll past the third.
TEST_F(ReceiveAndReverseTest, TheNotesGrowFromOneLineToThree)
{
    // An empty list of charges is valid input: the dialog still opens.
    auto* dialog = await<ReceivePatientPaymentDialog>(showReceivePatientPaymentDialog(host(), "1", {}));
    auto* notes = part<QPlainTextEdit>(dialog, "receiveNotes");
    QList<int> heights;
    for (const char* text : { "", "um\ndois", "um\ndois\ntrês", "um\ndois\ntrês\nquatro\ncinco" }) {
        notes->setPlainText(QString::fromUtf8(text));
        // The height follows the text through the event loop, so events must run before it is
        // measured.
        QCoreApplication::processEvents();
        heights.append(notes->height());
    }
    // The samples have one, two, three and five lines. Each step up to three must be taller, and
    // five must be as tall as three.
    EXPECT_LT(heights.at(0), heights.at(1));
    EXPECT_LT(heights.at(1), heights.at(2));
    EXPECT_EQ(heights.at(2), heights.at(3));
    dialog->forceReject();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
}

// The reason takes two lines until more is typed, and scrolls past the fourth.
TEST_F(ReceiveAndReverseTest, TheReversalReasonGrowsFromTwoLinesToFour)
{
    // The permissions are set before the dialog opens, so the test depends on its own list and not
    // on the session's default user.
    changeUser({ { "permissions", QJsonArray { "financial.reverse_receipt", "financial.read" } } });
    auto* dialog = await<ReverseReceiptDialog>(showReverseReceiptDialog(host(), demoEntry("fe2")));
    auto* reason = part<QPlainTextEdit>(dialog, "reversalReason");
    QList<int> heights;
    for (const char* text : { "", "um\ndois", "um\ndois\ntrês", "um\ndois\ntrês\nquatro", "1\n2\n3\n4\n5\n6" }) {
        reason->setPlainText(QString::fromUtf8(text));
        QCoreApplication::processEvents();
        heights.append(reason->height());
    }
    // The samples have one, two, three, four and six lines. One and two share the minimum height,
    // three and four each add to it, and six stays at the height of four.
    EXPECT_EQ(heights.at(0), heights.at(1)) << "two lines from the start";
    EXPECT_LT(heights.at(1), heights.at(2));
    EXPECT_LT(heights.at(2), heights.at(3));
    EXPECT_EQ(heights.at(3), heights.at(4));
    dialog->forceReject();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
}

TEST_F(ReceiveAndReverseTest, UndoingAReceiptAsksForAReasonAndOpensTheEntry)
{
    changeUser({ { "permissions", QJsonArray { "financial.reverse_receipt", "financial.read" } } });
    auto* dialog = await<ReverseReceiptDialog>(showReverseReceiptDialog(host(), demoEntry("fe2")));
    // An empty reason is refused on the field itself, and the dialog stays open for the next step.
    ASSERT_TRUE(click(dialog, "Desfazer recebimento"));
    EXPECT_EQ(fieldFrameOf(part<QPlainTextEdit>(dialog, "reversalReason"))->errorText(),
        "Informe o motivo para desfazer o recebimento.");
    // The spaces around the text are deliberate: the request below must carry the reason without
    // them.
    type(part<QPlainTextEdit>(dialog, "reversalReason"), "  lançado no item errado ");
    QCoreApplication::processEvents();
    grabToPng(dialog, "reverse_receipt_1366");
    ASSERT_TRUE(click(dialog, "Desfazer recebimento"));
    expectSaysWhileSent(dialog, "Desfazendo...");
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // The whole object is compared, so an extra key in the body would fail as well as a missing
    // one.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/financial/entries/fe2").back().json().toObject(),
        QJsonObject({ { "status", "pending" }, { "reversal_reason", "lançado no item errado" } }));
    const QJsonObject reopened = demoEntry("fe2");
    EXPECT_EQ(reopened.value("status"), "pending");
    EXPECT_EQ(reopened.value("paid_amount_cents").toInteger(), 0);
}

TEST_F(ReceiveAndReverseTest, UndoingAReceiptWithoutPermissionOrRefusedStaysOpen)
{
    // The dialog opens even without the right to reverse; the refusal comes when the button is
    // pressed, before any request is made.
    changeUser({ { "permissions", QJsonArray { "financial.read" } } });
    auto* dialog = await<ReverseReceiptDialog>(showReverseReceiptDialog(host(), demoEntry("fe2")));
    type(part<QPlainTextEdit>(dialog, "reversalReason"), "engano");
    ASSERT_TRUE(click(dialog, "Desfazer recebimento"));
    EXPECT_EQ(dialog->errorText(), "Sem permissão para desfazer recebimentos.");
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/financial/entries/fe2").empty());

    // The same dialog is used again after the change, which shows that the permission is read at
    // each press and not kept from the opening.
    changeUser({ { "permissions", QJsonArray { "financial.reverse_receipt", "financial.read" } } });
    // Now the client lets the press through and the service refuses it. The 403 text differs from
    // the local one above, so the wait cannot be met by the old message.
    service().replace("PUT", "/v1/financial/entries/{id}", FakeAnswer::json(QJsonObject(), 403));
    ASSERT_TRUE(click(dialog, "Desfazer recebimento"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->errorText() == "Você não tem permissão para esta ação."; }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(noticesOn(window()).isEmpty()) << "told once, on the dialog's line";
    // The service's own words, else the fallback of a refusal without them.
    const std::pair<FakeAnswer, const char*> refusals[] = {
        { FakeAnswer::json(QJsonObject { { "message", "Recebimento já conciliado" } }, 422),
            "Recebimento já conciliado" },
        { FakeAnswer::json(QJsonObject(), 404), "Não foi possível desfazer o recebimento." },
    };
    for (const auto& [answer, shown] : refusals) {
        service().replace("PUT", "/v1/financial/entries/{id}", answer);
        ASSERT_TRUE(click(dialog, "Desfazer recebimento"));
        // The expected text is converted once in the capture, so each poll only compares two
        // strings.
        ASSERT_TRUE(waitUntil([dialog, text = QString::fromUtf8(shown)] { return dialog->errorText() == text; }))
            << shown << " / " << dialog->errorText().toStdString();
    }
    EXPECT_TRUE(noticesOn(window()).isEmpty());
    // The typed reason outlives all the refusals, so the user can press again without rewriting
    // it.
    EXPECT_EQ(part<QPlainTextEdit>(dialog, "reversalReason")->toPlainText(), "engano");
    dialog->forceReject();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    // No receipt was undone, so the opener gets false.
    EXPECT_FALSE(*result);
}

TEST_F(ReceiveAndReverseTest, ResplitReplacesThePendingInstalmentsWithAnEvenPlan)
{
    // The paid entry comes first in the series to prove it is skipped: it adds no row and no
    // amount, and it is not the entry the request is addressed to.
    QJsonObject paid = demoEntry("fe2");
    const QJsonObject series { { "description", "Implante" },
        { "entries", QJsonArray { paid, demoEntry("fe8"), demoEntry("fe24") } } };
    auto* dialog = await<ResplitInstallmentsDialog>(showResplitInstallmentsDialog(host(), series));
    EXPECT_TRUE(shows(dialog, "Em aberto reparcelável: R$\u00a0330,00. As parcelas pagas ficam como estão."));
    // The plan starts with one row for each pending entry, fe8 and fe24.
    EXPECT_EQ(dialog->rows().size(), 2);
    // 33000 split into four gives 8250 each with no cent left over, and the due days follow one
    // month apart.
    retype(part<QLineEdit>(dialog, "resplitCount"), "4");
    const QList<ResplitRow> plan = dialog->rows();
    ASSERT_EQ(plan.size(), 4);
    EXPECT_EQ(plan.last().cents, 8250);
    EXPECT_EQ(plan.at(1).dueDate, plan.first().dueDate.addMonths(1));
    // One cent off: refused with both totals.
    retype(dialog->findChildren<QLineEdit*>("resplitAmount").last(), "8249");
    // The rows share one object name, so the last one found is the last instalment. With 8249
    // there, 3 x 8250 + 8249 = 32999, one cent short of 33000.
    EXPECT_TRUE(shows(dialog, "Parcelas somam R$\u00a0329,99 — precisa dar R$\u00a0330,00."));
    QCoreApplication::processEvents();
    grabToPng(dialog, "resplit_installments_1366");
    resizeWindow(1024, 700);
    QCoreApplication::processEvents();
    grabToPng(dialog, "resplit_installments_1024");
    // The press is refused with a notice and the dialog stays open, so the amount can be corrected
    // and sent below.
    ASSERT_TRUE(click(dialog, "Reparcelar"));
    EXPECT_TRUE(
        noticesOn(window()).contains("As parcelas somam R$\u00a0329,99 e o aberto reparcelável é R$\u00a0330,00."));
    retype(dialog->findChildren<QLineEdit*>("resplitAmount").last(), "8250");
    ASSERT_TRUE(click(dialog, "Reparcelar"));
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // The path names fe8, the first pending entry of the series, and the body carries the complete
    // new plan.
    const QJsonArray sent = service()
                                .requestsTo("POST", "/v1/financial/entries/fe8/resplit")
                                .back()
                                .json()
                                .toObject()
                                .value("installments")
                                .toArray();
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent.first().toObject().value("amount_cents").toInteger(), 8250);
}

// A receipt, its undoing or a new plan whose answer was lost may be stored: pressed again it goes under its first
// key, and left with "Cancelar" it tells the opener to read again.
TEST_F(ReceiveAndReverseTest, ADialogLeftAfterALostAnswerHasTheOpenerReadAgain)
{
    changeUser({ { "permissions", QJsonArray { "financial.reverse_receipt", "financial.read", "financial.write" } } });
    // One kind of save: the request that loses its answer, the button that sends it, and how to
    // open its dialog ready to be sent.
    struct Case
    {
        const char* name;
        QByteArray method;
        QString path;
        const char* press;
        // Called inside the loop, so entries are read and the dialog is opened only when its case
        // runs. It returns null when the dialog cannot be made ready, and the loop turns that into
        // a failure.
        std::function<QWidget*()> open;
    };
    const Case cases[] = {
        { "receive", "POST", "/v1/patients/1/receive-payment", "Confirmar recebimento",
            [this]() -> QWidget* {
                auto* dialog = await<ReceivePatientPaymentDialog>(
                    showReceivePatientPaymentDialog(host(), "1", JsonList { demoEntry("fe1") }));
                if (!dialog)
                    return nullptr;
                type(part<QLineEdit>(dialog, "receive-amount"), "25000");
                auto* destination = part<AppSelectField>(dialog, "receiveDestination");
                if (!waitUntil([destination] { return destination->options().size() > 1; })
                    || !chooseOption(destination, "Itaú — conta corrente"))
                    return nullptr;
                return dialog;
            } },
        { "reverse", "PUT", "/v1/financial/entries/fe2", "Desfazer recebimento",
            [this]() -> QWidget* {
                auto* dialog = await<ReverseReceiptDialog>(showReverseReceiptDialog(host(), demoEntry("fe2")));
                if (dialog)
                    type(part<QPlainTextEdit>(dialog, "reversalReason"), "engano");
                return dialog;
            } },
        { "resplit", "POST", "/v1/financial/entries/fe8/resplit", "Reparcelar",
            [this]() -> QWidget* {
                // Only pending entries are passed, so the plan can be sent as it opens, with
                // nothing typed.
                const QJsonObject series { { "description", "Implante" },
                    { "entries", QJsonArray { demoEntry("fe8"), demoEntry("fe24") } } };
                return await<ResplitInstallmentsDialog>(showResplitInstallmentsDialog(host(), series));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what is left of the previous case's faults, so each case meets only its own.
        service().clearFaults();
        // The service does the work and then drops the answer. The count of two covers both
        // presses of the button, so neither tells the dialog that the save went through.
        service().injectFault(c.method, c.path, { FakeFault::Kind::dropAfterWork }, 2);
        QWidget* dialog = c.open();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QString::fromUtf8(c.press), c.method, c.path));
        // Losing both answers must not close the dialog; the user decides when to leave.
        ASSERT_FALSE(result.has_value());
        // The button may still be disabled while the last attempt winds down, so the click waits
        // for it.
        ASSERT_TRUE(clickOnceEnabled(dialog, "Cancelar"));
        ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
        // True after a cancel means that the stored data may have changed. A dialog rejected with
        // nothing saved gives false, and the opener would keep showing old figures.
        EXPECT_TRUE(*result);
        EXPECT_FALSE(noticesOn(window()).contains("Recebimento desfeito. O lançamento voltou a ficar em aberto."));
    }
}

TEST_F(ReceiveAndReverseTest, AFailedListOfAccountsIsToldAndRetried)
{
    // Set before the dialog opens, since opening it is what loads the accounts.
    service().replace("GET", "/v1/financial/bank-accounts", FakeAnswer::json(QJsonObject(), 500));
    auto* dialog = await<ReceivePatientPaymentDialog>(showReceivePatientPaymentDialog(host(), "1", {}));
    auto* destination = part<AppSelectField>(dialog, "receiveDestination");
    ASSERT_TRUE(waitUntil([destination] {
        return destination->frame()->helperText() == "Não foi possível carregar as contas e maquininhas.";
    }));
    // The answer is replaced before the retry is pressed, so the second request finds a working
    // list.
    service().replace("GET", "/v1/financial/bank-accounts",
        FakeAnswer::json(
            QJsonObject { { "bank_accounts", QJsonArray { QJsonObject { { "id", "ba1" }, { "name", "Itaú" } } } } }));
    ASSERT_TRUE(click(dialog, "Tentar novamente"));
    // One account makes two options, the other being the entry that is there without any account.
    ASSERT_TRUE(waitUntil([destination] { return destination->options().size() == 2; }));
    EXPECT_TRUE(destination->frame()->helperText().isEmpty());
    // The charges are a separate matter from the accounts: with none passed in, the dialog says
    // that the whole amount becomes credit.
    EXPECT_TRUE(shows(dialog, "Este paciente não tem cobrança em aberto. O valor fica de crédito."));
    dialog->forceReject();
    ASSERT_TRUE(waitUntil([this] { return result.has_value(); }));
}

// The receipt opens in the print preview under its own template memory, named after the patient and dated on
// the day the clinic's clock gives the payment.
TEST_F(ReceiveAndReverseTest, TheReceiptIsDatedOnTheClinicsDayOfThePayment)
{
    // Puts the clinic three hours behind UTC, so that a payment made late in its evening already
    // falls on the next UTC day.
    readProvider(clinicClockProvider).setOffsetMinutes(-180);
    struct Case
    {
        QJsonValue paidAt;
        std::optional<QDate> day;
    };
    // 01:30 UTC on the 16th is 22:30 on the 15th at the clinic, so the receipt is dated the 15th.
    // A plain date has no time to shift and stays the 16th. A null payment day leaves the document
    // undated.
    for (const Case& c : { Case { "2026-12-16T01:30:00Z", QDate(2026, 12, 15) },
             Case { "2026-12-16", QDate(2026, 12, 16) }, Case { QJsonValue(), std::nullopt } }) {
        // The changes are made to a local copy; the entry held by the service stays as it was.
        QJsonObject entry = demoEntry("fe2");
        entry.insert("paid_at", c.paidAt);
        entry.insert("patient_name", "Maria Souza");
        bool closed = false;
        whileAlive(host(), showPatientReceiptPdf(host(), entry), [&closed] { closed = true; });
        DocumentPrintPreviewDialog* preview = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
        EXPECT_EQ(preview->documentDate(), c.day) << c.paidAt.toString().toStdString();
        EXPECT_TRUE(waitUntil(
            [this] { return !service().requestsTo("GET", "/v1/financial/entries/fe2/receipt-pdf").empty(); }));
        preview->forceReject();
        // The callback holds a reference to closed, which lives only for this round, so the task
        // must end before the round does.
        ASSERT_TRUE(waitUntil([&closed] { return closed; }));
    }
}

} // namespace
