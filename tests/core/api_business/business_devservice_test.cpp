// The development service's business areas, read through the client: the answers have the shapes the
// endpoints expect, and the demo stays coherent as it is used (payments settle entries, outflows move the
// balance, movements change quantities).

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/financial_report/financial_report_api.h"
#include "core/api/fiscal/fiscal_api.h"
#include "core/api/patient_charge/patient_charge_api.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/payment_account/payment_account_api.h"
#include "core/api/request_failure.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_assistant/stock_assistant_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/api/supplier/supplier_api.h"
#include "core/api/time_clock/time_clock_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QDate>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using BusinessRoutesTest = DemoClinicTest;

// Days counted from the test clock's day at the clinic, as the demo service counts them.
QString demoDay(int days) { return QDate(2026, 12, 16).addDays(days).toString(Qt::ISODate); }

// The status of the request failure a task ends with; 0 when it does not end with one.
template <typename T> int failureStatusOf(QCoro::Task<T> task)
{
    // The task runs to its end here. Only a RequestFailure is turned into a number; an exception
    // of another type leaves the helper and fails the calling test under its own name.
    try {
        waitForTask(std::move(task));
    } catch (const RequestFailure& failure) {
        return failure.status();
    }
    // A task that succeeds also ends here, so comparing the result with 428 or 422 fails when the
    // service accepts a call it should refuse.
    return 0;
}

} // namespace

// Pays one pending entry and follows that payment through the entry, its payment list and the
// dashboard, then reads the registers and reports. The steps depend on their order, because the
// payment changes what later calls return.
TEST_F(BusinessRoutesTest, EntriesReportsAndRegistersAgree)
{
    const JsonList all = waitForTask(api().financial().getFinancialEntries());
    EXPECT_GT(all.size(), 40);
    FinancialEntryFilter expenses;
    expenses.type = "expense";
    // The window is counted back from the fixed demo day: 90 days before 2026-12-16 is 2026-09-17,
    // so the result does not depend on the day the test runs.
    expenses.dueFrom = demoDay(-90);
    expenses.dueTo = demoDay(0);
    for (const QJsonObject& entry : waitForTask(api().financial().getFinancialEntries(expenses))) {
        EXPECT_EQ(entry.value("category").toObject().value("type").toString(), QStringLiteral("expense"));
        // Both sides are ISO dates of equal width, so comparing them as text orders them by date:
        // "2026-09-17" is less than "2026-12-16".
        EXPECT_LE(entry.value("due_date").toString(), demoDay(0));
    }

    const JsonList pending
        = waitForTask(api().financial().getFinancialEntries({ .status = "pending", .type = "income" }));
    // Stops the test on an empty list, because first() below needs at least one entry.
    ASSERT_FALSE(pending.isEmpty());
    const QString id = pending.first().value("id").toString();
    // The whole amount of the entry is paid further down; both the "paid" status and the dashboard
    // difference rest on this same number.
    const qint64 amount = pending.first().value("amount_cents").toInteger();
    // Must be read before the payment is registered. Comparing two readings keeps the check
    // independent of how much the demo clinic had already received.
    const QJsonObject before = waitForTask(api().financialReports().getFinancialDashboard()).value("totals").toObject();
    waitForTask(api().financial().registerFinancialPayment(id, { { "amount_cents", amount }, { "method", "pix" } }));
    EXPECT_EQ(waitForTask(api().financial().getFinancialEntry(id)).value("status").toString(), QStringLiteral("paid"));
    // Exactly one payment means the entry had none before this test paid it.
    EXPECT_EQ(waitForTask(api().financial().getFinancialEntryPayments(id)).size(), 1);
    const QJsonObject after = waitForTask(api().financialReports().getFinancialDashboard()).value("totals").toObject();
    // The received total has to grow by the exact amount paid: with 500000 cents before and an
    // entry of 25000, it must read 525000 afterwards.
    EXPECT_EQ(after.value("received_cents").toInteger(), before.value("received_cents").toInteger() + amount);

    // A PDF file begins with this marker, so the check tells a document from an error text without
    // reading its contents.
    EXPECT_TRUE(waitForTask(api().financial().getFinancialEntryReceiptPdf(id)).startsWith("%PDF-"));
    EXPECT_TRUE(waitForTask(api().financial().exportFinancialEntries("csv")).startsWith("id;type;"));
    EXPECT_FALSE(waitForTask(api().financial().getInstallmentSeries()).isEmpty());
    EXPECT_FALSE(waitForTask(api().financial().getFinancialAlerts("2")).isEmpty());
    EXPECT_TRUE(waitForTask(api().financial().getCardReceivables("pending")).value("card_receivables").isArray());

    // Without an argument the list holds three accounts, and passing true narrows it to two. The
    // pair of counts shows that the flag reaches the service and has an effect.
    EXPECT_EQ(waitForTask(api().financialRegisters().getBankAccounts()).size(), 3);
    EXPECT_EQ(waitForTask(api().financialRegisters().getBankAccounts(true)).size(), 2);
    for (const QJsonObject& machine : waitForTask(api().financialRegisters().getCardMachines(true)))
        EXPECT_FALSE(machine.value("fee_table").toArray().isEmpty());
    EXPECT_GE(waitForTask(api().financialRegisters().getFinancialCategories()).size(), 10);

    // The two views fill different parts of the answer: "vendido" is checked through its rows,
    // "faturado" through its receipts and the breakdown by method. The first window runs on to
    // 2027-01-15, while the second ends on the demo day.
    const QJsonObject closing = waitForTask(api().financialReports().getFinancialCashClosing(
        { .from = demoDay(-90), .to = demoDay(30), .view = "vendido" }));
    EXPECT_FALSE(closing.value("rows").toArray().isEmpty()) << "the sales of the period";
    const QJsonObject received = waitForTask(api().financialReports().getFinancialCashClosing(
        { .from = demoDay(-90), .to = demoDay(0), .view = "faturado" }));
    EXPECT_FALSE(received.value("receipts").toArray().isEmpty());
    EXPECT_FALSE(received.value("by_method").toArray().isEmpty());
    EXPECT_FALSE(waitForTask(api().financialReports().getFinancialInsights()).isEmpty());
}

// Tries the same withdrawal three times: with no confirmation, with a wrong code and with the
// accepted code. Only the last may change the balance, which is read again after the refusals and
// after the success.
TEST_F(BusinessRoutesTest, MoneyLeavesOnlyWithTheCodeAndMovesTheBalance)
{
    // The reference for both later comparisons, so it has to be read before the first attempt.
    const qint64 balance = waitForTask(api().paymentAccount().getPatientPaymentBalance());
    EXPECT_GT(balance, 0);
    const PaymentAccountTransfer withdrawal { .valueCents = 10000, .pixKey = "ana@pix.dev" };
    // With no confirmation at all the service answers 428, which asks for one. This differs from
    // the 422 below, where a confirmation is given but its code is wrong.
    EXPECT_EQ(failureStatusOf(api().paymentAccount().createTransfer(withdrawal)), 428);
    EXPECT_EQ(failureStatusOf(api().paymentAccount().createTransfer(
                  withdrawal, { { "confirmation_id", "x" }, { "confirmation_code", "000000" } })),
        422);
    // Neither refusal may have taken money, so the balance must still equal the first reading.
    EXPECT_EQ(waitForTask(api().paymentAccount().getPatientPaymentBalance()), balance);
    // Differs from the refused attempt in the code alone; the confirmation id stays the same, so
    // the code decides the outcome.
    waitForTask(api().paymentAccount().createTransfer(
        withdrawal, { { "confirmation_id", "x" }, { "confirmation_code", "123456" } }));
    // The difference is exactly the value of the transfer, in cents: a balance of 250000 must now
    // read 240000, with nothing else deducted.
    EXPECT_EQ(waitForTask(api().paymentAccount().getPatientPaymentBalance()), balance - 10000);
    const ObjectWithRecords transfers = waitForTask(api().paymentAccount().getPatientPaymentTransfers());
    // The records are optional. This check and the size check below stop the test before a missing
    // or empty list is dereferenced.
    ASSERT_TRUE(transfers.records);
    ASSERT_EQ(transfers.records->size(), 20);
    EXPECT_EQ(transfers.records->first().value("amount_cents"), QJsonValue(10000)) << "the withdrawal comes first";
    EXPECT_TRUE(transfers.object.value("has_more").toBool());
    // The page holds 20 records, so the next one starts at offset 20. Comparing JSON values also
    // requires a number here: the text "20" would not match.
    EXPECT_EQ(transfers.object.value("next_offset"), QJsonValue(20));

    EXPECT_TRUE(waitForTask(api().paymentAccount().setAutomaticAnticipation(true)));
    // Reads the setting back with a separate call, which shows that the change was kept and not
    // merely repeated in the answer to the setter.
    EXPECT_TRUE(waitForTask(api().paymentAccount().getAutomaticAnticipation()));
    EXPECT_TRUE(waitForTask(api().paymentAccount().deletePixKey("pk1")).value("deleted").toBool());
}

// Sends credentials to the service and searches the answers for them as text. It also covers
// charges and draft invoices, where the counts depend on what the test has created or not yet
// discarded.
TEST_F(BusinessRoutesTest, ChargesSettingsAndInvoicesKeepNoSecret)
{
    EXPECT_EQ(waitForTask(api().patientCharges().getFinancialEntryCards("fe1")).size(), 3);
    const QJsonObject charge
        = waitForTask(api().patientCharges().chargeFinancialEntry("fe2", { .billingType = "pix" }));
    EXPECT_EQ(charge.value("status").toString(), QStringLiteral("pending"));
    EXPECT_FALSE(charge.value("pix_payload").toString().isEmpty());
    // The one charge found is the one created just above, so this read must follow it.
    EXPECT_EQ(waitForTask(api().patientCharges().getFinancialEntryCharges("fe2")).size(), 1);
    EXPECT_TRUE(waitForTask(api().patientCharges().getChargeEscrow("ch2")).value("releasable").toBool());

    const QJsonObject connected = waitForTask(api().patientPaymentSettings().connectPatientPaymentGateway(
        { .provider = "asaas", .apiKey = "$aact_secret_9f8e", .environment = "sandbox", .webhookToken = "wh-1" }));
    // The whole answer is turned into text, so a credential is found under whatever key or depth
    // it appears.
    const QString stored = QString::fromUtf8(QJsonDocument(connected).toJson());
    // Only the leading part of the key is searched for, so an answer that shows the key cut off
    // after that part fails as well.
    EXPECT_FALSE(stored.contains(QStringLiteral("$aact_secret"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("wh-1"))) << stored.toStdString();
    EXPECT_FALSE(waitForTask(api().patientPaymentSettings().getPatientPaymentRoutingRules()).isEmpty());

    const QJsonObject certificate = waitForTask(
        api().fiscal().uploadFiscalCertificateForEmissor("em2", { .pfxBase64 = "TUlJ", .password = "s3nha" }));
    // Fetches the company again after the upload, so the search covers what later readers receive
    // and not just the upload's own answer.
    const QString emissor
        = QString::fromUtf8(QJsonDocument(waitForTask(api().fiscal().getFiscalEmissor("em2"))).toJson());
    EXPECT_FALSE(certificate.value("certificate").toObject().value("valid_until").toString().isEmpty());
    // Fails if either the password or the file content appears.
    EXPECT_FALSE(emissor.contains(QStringLiteral("s3nha")) || emissor.contains(QStringLiteral("TUlJ")));

    const QJsonObject drafts = waitForTask(api().fiscal().getFiscalInvoices({ .status = "draft" }));
    // Counted before the discard below, which removes an invoice.
    EXPECT_EQ(drafts.value("invoices").toArray().size(), 3);
    // The two discards show both sides of the rule: nf1 is refused with 422, while nf3 is deleted.
    EXPECT_EQ(failureStatusOf(api().fiscal().discardFiscalInvoice("nf1")), 422);
    EXPECT_TRUE(waitForTask(api().fiscal().discardFiscalInvoice("nf3")).value("deleted").toBool());
}

// Moves stock and punches the clock, checking after each that the next read reflects it. The
// remaining calls check the sizes and first bytes of the demo data's lists and exports.
TEST_F(BusinessRoutesTest, StockSuppliersAndTimeClock)
{
    const JsonList items = waitForTask(api().stock().getAllStockItems(false));
    EXPECT_EQ(items.size(), 13) << "the supplies, the reusable equipment included; no kit";
    EXPECT_FALSE(waitForTask(api().stock().getStockLots("si1", true)).isEmpty());
    EXPECT_EQ(waitForTask(api().stock().getStockKitComponents("si12")).size(), 3);
    // Read before the movement, so the test needs no fixed starting quantity.
    const double before = waitForTask(api().stock().getStockItem("si1")).value("current_quantity").toDouble();
    waitForTask(api().stock().createStockMovement({ { "item_id", "si1" }, { "type", "out" }, { "quantity", 2 } }));
    // An "out" movement is sent with a positive quantity and the service subtracts it: from 40, a
    // movement of 2 must leave 38.
    EXPECT_EQ(waitForTask(api().stock().getStockItem("si1")).value("current_quantity").toDouble(), before - 2);
    EXPECT_FALSE(waitForTask(api().stock().getStockMovements("si1")).isEmpty());
    EXPECT_FALSE(waitForTask(api().stockRegisters().getStockUnits()).isEmpty());
    EXPECT_FALSE(waitForTask(api().stockRegisters().getStockPhysicalLocations()).isEmpty());
    EXPECT_TRUE(waitForTask(api().stockRegisters().getStockReportPdf({})).startsWith("%PDF-"));
    EXPECT_EQ(waitForTask(api().stockAssistant().getStockAiConversation("cv1")).size(), 2);

    EXPECT_EQ(waitForTask(api().suppliers().getSuppliers(true)).size(), 3);
    EXPECT_FALSE(waitForTask(api().suppliers().getSupplierCatalog("su1")).isEmpty());
    EXPECT_EQ(waitForTask(api().suppliers().getSupplierAttachments("su1")).size(), 2);
    EXPECT_EQ(waitForTask(api().stock().getStockItemSuppliers("si1")).size(), 1);

    // The punch has to come before the status is read: the expected next type "out" and the single
    // entry of the day both result from it.
    waitForTask(api().timeClock().punchTimeClock());
    const QJsonObject clock = waitForTask(api().timeClock().getTimeClockStatus());
    EXPECT_EQ(clock.value("next_type").toString(), "out") << "the punch was an entry";
    EXPECT_EQ(clock.value("entries_today").toArray().size(), 1);
    // The report covers 2026-12-02 to 2026-12-16, and the export below asks for the same days.
    const JsonList users = waitForTask(api().timeClock().getTimeClockReport(demoDay(-14), demoDay(0))).records;
    ASSERT_FALSE(users.isEmpty());
    EXPECT_GT(users.first().value("totals").toObject().value("expected_minutes").toInt(), 0);
    EXPECT_TRUE(
        waitForTask(api().timeClock().exportTimeClockReport(demoDay(-14), demoDay(0))).startsWith("colaborador;"));
    EXPECT_EQ(waitForTask(api().timeClock().getTimeClockSettings()).size(), 11);
    EXPECT_FALSE(waitForTask(api().timeClock().getTimeClockKiosks()).isEmpty());
}
