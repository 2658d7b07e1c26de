// The financial families: entries and schedule, the registers, and the reports with the assistant. What
// each call sends, and what it makes of the answers that matter.

#include "core/api/financial/financial_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/financial_report/financial_report_api.h"

#include "endpoint_cases.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using FinancialEndpointsTest = ApiTest;

// A stand-alone body for calls that pass on what they are given. The rows expect this same object
// back as the sent body, so its content has no meaning for the endpoint: it serves a payment, an
// entry update, a category and a card machine alike.
const QJsonObject financialMap { { "description", "Consulta" }, { "amount_cents", 25000 } };
// Two halves of 25000. The resplit call takes the bare array and must wrap it in an object under
// "installments" before it is sent.
const QJsonArray financialInstallments { QJsonObject { { "due_date", "2026-04-10" }, { "amount_cents", 12500 } },
    QJsonObject { { "due_date", "2026-05-10" }, { "amount_cents", 12500 } } };

// Sets one field and leaves the rest unset, so the query must hold a single pair. With false the
// pair is is_tax_deductible=0, which shows that false is a real filter and differs from not
// filtering at all.
FinancialEntryFilter taxFilterOnly(bool deductible)
{
    FinancialEntryFilter filter;
    filter.isTaxDeductible = deductible;
    return filter;
}

// The values are given by position: status, type, first and last due date, patient, tax flag. A
// change in the order of the struct's fields would shift them, most of them being text. The list
// and the export share this filter, and the patient 7 appears in the query of the list but not in
// that of the export.
FinancialEntryFilter fullEntryFilter() { return { "pending", "income", "2026-03-01", "2026-03-31", "7", true }; }

// The professional has three forms in the cash closing rows: left out, given as an empty QString,
// and given as a name. The first two must both leave "professional" out of the query.
CashClosingPeriod marchClosing(std::optional<QString> professional = std::nullopt)
{
    return { "2026-03-01", "2026-03-31", "vendido", std::move(professional) };
}

} // namespace

// Each row reads as a name, the call, and then the HTTP method, path, query and body that must be
// sent. A row that has a body but no query passes an empty string to keep the place.
TEST_F(FinancialEndpointsTest, EntriesScheduleAndCardReceivables)
{
    // Some rows pin down values the caller never passes: the instalment series and the recurrences
    // ask for type=expense by default. The order of the pairs is written out too, for instance
    // format comes before is_tax_deductible in the export, while the entry list has patient_id in
    // that place.
    expectCases({
        { "every entry", [](Api a) { return result(a.financial().getFinancialEntries()); }, "GET",
            "/v1/financial/entries" },
        { "only not deductible sends one pair",
            [](Api a) { return result(a.financial().getFinancialEntries(taxFilterOnly(false))); }, "GET",
            "/v1/financial/entries", "is_tax_deductible=0" },
        { "an empty status is still sent",
            [](Api a) {
                FinancialEntryFilter filter;
                // The field is set, but to an empty text. That still sends "status=", unlike a
                // field left unset, which sends nothing. The invoice filter behaves the other way
                // round and drops an empty status.
                filter.status = QString();
                return result(a.financial().getFinancialEntries(filter));
            },
            "GET", "/v1/financial/entries", "status=" },
        { "every filter", [](Api a) { return result(a.financial().getFinancialEntries(fullEntryFilter())); }, "GET",
            "/v1/financial/entries",
            "status=pending&type=income&due_from=2026-03-01&due_to=2026-03-31&patient_id=7&is_tax_deductible=1" },
        { "one entry", [](Api a) { return result(a.financial().getFinancialEntry("e1")); }, "GET",
            "/v1/financial/entries/e1" },
        { "cancel through update", [](Api a) { return result(a.financial().updateFinancialEntry("e1", financialMap)); },
            "PUT", "/v1/financial/entries/e1", "", financialMap },
        { "payment history", [](Api a) { return result(a.financial().getFinancialEntryPaymentHistory("e1")); }, "GET",
            "/v1/financial/entries/e1/payments" },
        { "register payment", [](Api a) { return result(a.financial().registerFinancialPayment("e1", financialMap)); },
            "POST", "/v1/financial/entries/e1/register-payment", "", financialMap },
        { "resplit", [](Api a) { return result(a.financial().resplitFinancialEntry("e1", financialInstallments)); },
            "POST", "/v1/financial/entries/e1/resplit", "", QJsonObject { { "installments", financialInstallments } } },
        { "receipt without a template has no query",
            [](Api a) { return result(a.financial().getFinancialEntryReceiptPdf("e1")); }, "GET",
            "/v1/financial/entries/e1/receipt-pdf" },
        { "receipt with a template",
            [](Api a) { return result(a.financial().getFinancialEntryReceiptPdf("e1", QString("t2"))); }, "GET",
            "/v1/financial/entries/e1/receipt-pdf", "print_template_id=t2" },
        { "export always sends the format", [](Api a) { return result(a.financial().exportFinancialEntries("csv")); },
            "GET", "/v1/financial/entries/export", "format=csv" },
        { "export leaves the patient out",
            [](Api a) { return result(a.financial().exportFinancialEntries("pdf", fullEntryFilter())); }, "GET",
            "/v1/financial/entries/export",
            "status=pending&type=income&due_from=2026-03-01&due_to=2026-03-31&format=pdf&is_tax_deductible=1" },
        { "installment series", [](Api a) { return result(a.financial().getInstallmentSeries()); }, "GET",
            "/v1/financial/installment-series", "type=expense" },
        { "recurrences", [](Api a) { return result(a.financial().getFinancialRecurrences()); }, "GET",
            "/v1/financial/recurrences", "type=expense" },
        { "end a recurrence", [](Api a) { return result(a.financial().endFinancialRecurrence("r4")); }, "POST",
            "/v1/financial/recurrences/r4/end" },
        { "card receivables", [](Api a) { return result(a.financial().getCardReceivables("pending")); }, "GET",
            "/v1/financial/card-receivables", "status=pending" },
        { "anticipate without an account",
            [](Api a) {
                // Without an account the key bank_account_id is absent from the body, not sent as
                // null.
                return result(a.financial().anticipateCardReceivables({ "c1", "c2" }, 95000, "2026-03-10"));
            },
            "POST", "/v1/financial/card-receivables/anticipate", "",
            R"({"ids":["c1","c2"],"received_cents":95000,"received_at":"2026-03-10"})" },
        { "anticipate into an account",
            [](Api a) {
                // The same call with an account: the id is added to the body next to the other
                // three keys.
                return result(a.financial().anticipateCardReceivables({ "c1" }, 100, "2026-03-10", QString("b1")));
            },
            "POST", "/v1/financial/card-receivables/anticipate", "",
            R"({"ids":["c1"],"received_cents":100,"received_at":"2026-03-10","bank_account_id":"b1"})" },
        { "receive", [](Api a) { return result(a.financial().receiveCardReceivables({ "c1" }, "2026-03-12")); }, "POST",
            "/v1/financial/card-receivables/receive", "", R"({"ids":["c1"],"received_at":"2026-03-12"})" },
        { "alerts of a patient", [](Api a) { return result(a.financial().getFinancialAlerts("7")); }, "GET",
            "/v1/financial/alerts", "patient_id=7" },
    });
}

// Here the fake answer is what varies. Rows that give no answer rely on the default one, which
// lacks the key the call looks for.
TEST_F(FinancialEndpointsTest, EntryAnswers)
{
    // Shared by two rows so that the same request meets an answer without "entries" and one with
    // it. A missing list has to be an error, as an empty list would look like a clinic without
    // entries.
    const EndpointCall entries = [](Api a) { return result(a.financial().getFinancialEntries()); };
    // Used both inside a list and under the single key "entry". In either case the caller must get
    // the inner value and not the object around it.
    const QJsonObject entry { { "id", "e1" }, { "amount_cents", 25000 } };
    // Deleting an entry asks nothing of the body: a 204 with no content counts as success.
    // Discarding an invoice is stricter and fails on the same answer.
    expectCases({
        { .name = "entries missing fail",
            .call = entries,
            .answer = FakeAnswer::json(QJsonObject {}),
            .gives = failsWithShapeError() },
        { .name = "entries",
            .call = entries,
            .answer = FakeAnswer::json(QJsonObject { { "entries", QJsonArray { entry } } }),
            .gives = returns(QJsonArray { entry }) },
        { .name = "one entry under its key",
            .call = [](Api a) { return result(a.financial().getFinancialEntry("e1")); },
            .answer = FakeAnswer::json(QJsonObject { { "entry", entry } }),
            .gives = returns(entry) },
        { .name = "payments missing fail",
            .call = [](Api a) { return result(a.financial().getFinancialEntryPayments("e1")); },
            .gives = failsWithShapeError() },
        { .name = "alerts missing fail",
            .call = [](Api a) { return result(a.financial().getFinancialAlerts("7")); },
            .gives = failsWithShapeError() },
        { .name = "deleted",
            .call = [](Api a) { return result(a.financial().deleteFinancialEntry("e1")); },
            .answer = FakeAnswer::empty(204),
            .gives = succeeds() },
    });
}

TEST_F(FinancialEndpointsTest, CategoriesAccountsAndMachines)
{
    // Active only travels as the word true, whereas the tax filter of the entries uses 1 and 0.
    // Passing false for the machines sends no query at all, the same as asking for any. The
    // supplier list differs, since false is sent there as a filter of its own.
    expectCases({
        { "categories", [](Api a) { return result(a.financialRegisters().getFinancialCategories()); }, "GET",
            "/v1/financial/categories" },
        { "reorder through update",
            [](Api a) { return result(a.financialRegisters().updateFinancialCategory("k1", financialMap)); }, "PUT",
            "/v1/financial/categories/k1", "", financialMap },
        { "seed defaults", [](Api a) { return result(a.financialRegisters().seedDefaultFinancialCategories()); },
            "POST", "/v1/financial/categories/seed-defaults" },
        { "accounts, any: no query", [](Api a) { return result(a.financialRegisters().getBankAccounts()); }, "GET",
            "/v1/financial/bank-accounts" },
        { "accounts, active only as a word", [](Api a) { return result(a.financialRegisters().getBankAccounts(true)); },
            "GET", "/v1/financial/bank-accounts", "active_only=true" },
        { "delete account", [](Api a) { return result(a.financialRegisters().deleteBankAccount("b1")); }, "DELETE",
            "/v1/financial/bank-accounts/b1" },
        { "machines, any", [](Api a) { return result(a.financialRegisters().getCardMachines(false)); }, "GET",
            "/v1/financial/card-machines" },
        { "machines, active only", [](Api a) { return result(a.financialRegisters().getCardMachines(true)); }, "GET",
            "/v1/financial/card-machines", "active_only=true" },
        { "create machine", [](Api a) { return result(a.financialRegisters().createCardMachine(financialMap)); },
            "POST", "/v1/financial/card-machines", "", financialMap },
    });
    // Each lambda has a type of its own, so a braced list of them could not be looped over. The
    // plus sign turns them into plain function pointers of one type, which EndpointCall then takes
    // in turn. The three cases share one name, so a failure has to be told apart by its request.
    for (const EndpointCall call : {
             +[](Api a) { return result(a.financialRegisters().getFinancialCategories()); },
             +[](Api a) { return result(a.financialRegisters().getBankAccounts()); },
             +[](Api a) { return result(a.financialRegisters().getCardMachines()); },
         })
        expectCase({ .name = "a register missing fails", .call = call, .gives = failsWithShapeError() });
}

TEST_F(FinancialEndpointsTest, ReportsAndAssistantRequests)
{
    // Expected queries are written in readable form, such as "professional=Dra. Ana" with its
    // space, and not percent-encoded. Rows for the dashboard and the analytics also check that
    // optional parts left out add no empty pair.
    expectCases({
        { "dashboard, whole history", [](Api a) { return result(a.financialReports().getFinancialDashboard()); }, "GET",
            "/v1/financial/dashboard" },
        { "upcoming receivables",
            [](Api a) {
                // By position these are the scope, the number of days and the type, and they go
                // out in that order as scope, days and type.
                return result(a.financialReports().getFinancialReceivables({ "upcoming", 7, "income" }));
            },
            "GET", "/v1/financial/receivables", "scope=upcoming&days=7&type=income" },
        { "income statement",
            [](Api a) {
                // Both dates are given here and become "from" and "to", the names the other
                // reports use for their period as well.
                return result(a.financialReports().getFinancialDre(QString("2026-01-01"), QString("2026-03-31")));
            },
            "GET", "/v1/financial/dre", "from=2026-01-01&to=2026-03-31" },
        { "sales view always", [](Api a) { return result(a.financialReports().getFinancialSalesReport("faturado")); },
            "GET", "/v1/financial/sales-report", "view=faturado" },
        { "cash closing without a professional",
            [](Api a) { return result(a.financialReports().getFinancialCashClosing(marchClosing(QString()))); }, "GET",
            "/v1/financial/cash-closing", "from=2026-03-01&to=2026-03-31&view=vendido" },
        { "cash closing of one professional",
            [](Api a) { return result(a.financialReports().getFinancialCashClosing(marchClosing("Dra. Ana"))); }, "GET",
            "/v1/financial/cash-closing", "from=2026-03-01&to=2026-03-31&view=vendido&professional=Dra. Ana" },
        { "closing pdf: the pdf path, no format",
            [](Api a) { return result(a.financialReports().getFinancialCashClosingPdf(marchClosing())); }, "GET",
            "/v1/financial/cash-closing/pdf", "from=2026-03-01&to=2026-03-31&view=vendido" },
        { "closing spreadsheet: the export path with its format",
            [](Api a) {
                // One method serves two paths. With no format it asks for /cash-closing/pdf and
                // sends no format; with "xlsx" it goes to /cash-closing/export and adds
                // format=xlsx. The empty professional is dropped here as well.
                return result(a.financialReports().getFinancialCashClosingPdf(marchClosing(QString()), "xlsx"));
            },
            "GET", "/v1/financial/cash-closing/export", "from=2026-03-01&to=2026-03-31&view=vendido&format=xlsx" },
        { "analytics without sections",
            [](Api a) { return result(a.financialReports().getFinancialAnalytics("2026-03-01", "2026-03-31")); }, "GET",
            "/v1/financial/analytics", "from=2026-03-01&to=2026-03-31" },
        { "analytics sections joined once",
            [](Api a) {
                // The sections become one pair with a comma between them, "sections=a,b", and not
                // one pair for each section.
                return result(a.financialReports().getFinancialAnalytics("2026-03-01", "2026-03-31", { "a", "b" }));
            },
            "GET", "/v1/financial/analytics", "from=2026-03-01&to=2026-03-31&sections=a,b" },
        { "analytics pdf without kpis",
            [](Api a) {
                // Without kpis the body has three keys and no "kpis" among them.
                return result(a.financialReports().getFinancialAnalyticsPdf(
                    "Março", "portrait", QJsonArray { QJsonObject { { "type", "chart" } } }));
            },
            "POST", "/v1/financial/analytics/pdf", "",
            R"({"period_label":"Março","orientation":"portrait","blocks":[{"type":"chart"}]})" },
        { "analytics pdf with kpis",
            [](Api a) {
                // An empty list of blocks is still sent as [], while kpis appear because they were
                // passed. So blocks are required in the body and kpis are optional.
                return result(a.financialReports().getFinancialAnalyticsPdf(
                    "Março", "landscape", QJsonArray(), QJsonArray { "revenue" }));
            },
            "POST", "/v1/financial/analytics/pdf", "",
            R"({"period_label":"Março","orientation":"landscape","blocks":[],"kpis":["revenue"]})" },
        { "health receipts export",
            [](Api a) { return result(a.financialReports().exportReceitaSaude("2026-01-01", "2026-03-31", 12)); },
            "GET", "/v1/financial/receita-saude", "from=2026-01-01&to=2026-03-31&format=csv&provider_user_id=12" },
        { "question without history",
            [](Api a) { return result(a.financialReports().askFinancialAi("Quanto recebi?")); }, "POST",
            "/v1/financial/ai/ask", "", R"({"question":"Quanto recebi?"})" },
        { "question with history",
            [](Api a) {
                // The history key is present only when earlier messages are passed, as the row
                // above shows with a question alone. The messages are sent as given, with their
                // role and content.
                return result(a.financialReports().askFinancialAi(
                    "E em abril?", QJsonArray { QJsonObject { { "role", "user" }, { "content", "Oi" } } }));
            },
            "POST", "/v1/financial/ai/ask", "",
            R"({"question":"E em abril?","history":[{"role":"user","content":"Oi"}]})" },
    });
}

// These calls differ in how strict they are: a missing text or scan result gives an empty value,
// while an answer of the wrong shape is an error.
TEST_F(FinancialEndpointsTest, AssistantAnswers)
{
    // The first row has no answer of its own, and the missing reply becomes an empty string
    // instead of a failure. Insights are taken out of their key as plain text, and an array in
    // place of the object is refused even though it holds a string.
    expectCases({
        { .name = "a reply without text is empty",
            .call = [](Api a) { return result(a.financialReports().askFinancialAi("Oi")); },
            .gives = returns("") },
        { .name = "insights",
            .call = [](Api a) { return result(a.financialReports().getFinancialInsights()); },
            .answer = FakeAnswer::json(QJsonObject { { "insights", "Receita subiu 12%." } }),
            .gives = returns("Receita subiu 12%.") },
        { .name = "insights must come in an object",
            .call = [](Api a) { return result(a.financialReports().getFinancialInsights()); },
            .answer = FakeAnswer::json(QJsonArray { "x" }),
            .gives = failsWithShapeError() },
        { .name = "nothing read from a scan",
            .call =
                [](Api a) {
                    // A scan that yields nothing gives an empty object, so a caller has to check
                    // for emptiness and cannot count on an error.
                    return result(a.financialReports().scanFinancialDocument({ "img", "nota.jpg" }));
                },
            .gives = returns(QJsonObject {}) },
        { .name = "read from a scan",
            .call =
                [](Api a) {
                    // The same request as the row before, now with an answer: only the object
                    // under "extracted" is handed on.
                    return result(a.financialReports().scanFinancialDocument({ "img", "nota.jpg" }));
                },
            .answer = FakeAnswer::json(QJsonObject { { "extracted", QJsonObject { { "amount_cents", 4590 } } } }),
            .gives = returns(QJsonObject { { "amount_cents", 4590 } }) },
    });
}
