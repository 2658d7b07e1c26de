// How the business calls travel: their multipart forms, the time-outs of the long calls, and the bytes
// calls (an empty body, and which failures become the service's own text).

#include "core/api/financial/financial_api.h"
#include "core/api/financial_report/financial_report_api.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/payment_account/payment_account_api.h"
#include "core/api/request_failure.h"
#include "core/api/stock/stock_api.h"
#include "core/api/stock_assistant/stock_assistant_api.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/api/time_clock/time_clock_api.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using std::chrono::seconds;

namespace {

using BusinessTransferTest = ApiTest;

// Content comes first and the file name second, as the expected parts below show. Both are
// strings, so swapping them would still compile.
const PickedFile businessScan { "PDFDATA", "nota.pdf" };
// The two pages differ in name and in content, so pages sent in the wrong order or with mixed-up
// contents are noticed.
const QList<PickedFile> businessPages { { "P1", "pagina1.jpg" }, { "P2", "pagina2.jpg" } };

// One expected part of a form. An empty file name stands for a plain field, such as the first day
// sent along with the clock file.
struct BusinessPart
{
    QString name;
    QString fileName;
    QByteArray body;
};

// A call with the path and the parts it must send. The parts are compared by position, so their
// order in the table matters.
struct BusinessFormCase
{
    const char* what;
    EndpointCall call;
    const char* path;
    QList<BusinessPart> parts;
};

// A call with the options it must be sent with, where an equal answer format alone is not enough:
// the time-outs belong to the expectation.
struct BusinessOptionsCase
{
    const char* what;
    EndpointCall call;
    CallOptions options;
};

// The three durations are connect, send and receive, in that order. They share one type, so the
// compiler will not notice two of them exchanged. The kind falls back to JSON, which the rows
// below rely on.
CallOptions businessTimeouts(seconds connect, seconds send, seconds receive, ResponseKind kind = ResponseKind::Json)
{
    return { connect, send, receive, kind };
}

} // namespace

// Sends each upload and compares method, path and parts with the table. The answer plays no role;
// the recorded request is what counts.
TEST_F(BusinessTransferTest, UploadsAreFormsOfNamedParts)
{
    // The field name depends on the method and not on the path: one invoice file and several
    // invoice pages go to the same path, but as "file" in the first case and as repeated "files[]"
    // in the second. In the last row the plain field comes before the file.
    const BusinessFormCase cases[] = {
        { "document scan", [](Api a) { return result(a.financialReports().scanFinancialDocument(businessScan)); },
            "/v1/financial/ai/scan-document", { { "image", "nota.pdf", "PDFDATA" } } },
        { "chargeback evidence, in order",
            [](Api a) { return result(a.paymentAccount().disputeChargeback("cb1", businessPages)); },
            "/v1/financial/chargebacks/cb1/dispute",
            { { "files[]", "pagina1.jpg", "P1" }, { "files[]", "pagina2.jpg", "P2" } } },
        { "account document",
            [](Api a) {
                return result(
                    a.patientPaymentSettings().uploadAsaasAccountDocument("a1", "IDENTIFICATION", businessScan));
            },
            "/v1/billing/patient-payments/accounts/a1/documents/IDENTIFICATION",
            { { "document", "nota.pdf", "PDFDATA" } } },
        { "replaced account document",
            [](Api a) {
                return result(a.patientPaymentSettings().replaceAsaasAccountDocument("a1", "f3", businessScan));
            },
            "/v1/billing/patient-payments/accounts/a1/document-files/f3", { { "document", "nota.pdf", "PDFDATA" } } },
        { "item photo",
            [](Api a) {
                return result(a.stock().uploadStockItemPhoto("i1", { "PNG", "luva.png" }));
            },
            "/v1/stock/items/i1/photo", { { "photo", "luva.png", "PNG" } } },
        { "one invoice file", [](Api a) { return result(a.stockAssistant().scanStockInvoice(businessScan)); },
            "/v1/stock/scan-invoice", { { "file", "nota.pdf", "PDFDATA" } } },
        { "invoice pages, in order",
            [](Api a) { return result(a.stockAssistant().scanStockInvoicePages(businessPages)); },
            "/v1/stock/scan-invoice", { { "files[]", "pagina1.jpg", "P1" }, { "files[]", "pagina2.jpg", "P2" } } },
        { "clock file with its first day",
            [](Api a) {
                return result(a.timeClock().importTimeClockAfd({ "0000000001", "afd.txt" }, "2026-03-01"));
            },
            "/v1/time-clock/import-afd", { { "from", "", "2026-03-01" }, { "file", "afd.txt", "0000000001" } } },
    };
    for (const BusinessFormCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordedRequest request = sent(c.call);
        EXPECT_EQ(request.method, QByteArray("POST"));
        // As a std::string the path is compared with the C string by content, and a mismatch is
        // printed as readable text.
        EXPECT_EQ(request.path.toStdString(), c.path);
        // Ends the test when the counts differ, because the loop indexes both lists and at() must
        // not go past the end of the shorter one.
        ASSERT_EQ(request.parts.size(), c.parts.size());
        for (qsizetype i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(request.parts.at(i).name, c.parts.at(i).name);
            EXPECT_EQ(request.parts.at(i).fileName, c.parts.at(i).fileName);
            EXPECT_EQ(request.parts.at(i).body.toStdString(), c.parts.at(i).body.toStdString());
            // The rule concerns files only. A part named nota.pdf with the type application/pdf
            // fails, while the plain field "from" passes with or without a type, since its
            // expected file name is empty.
            EXPECT_TRUE(request.parts.at(i).contentType.isEmpty() || c.parts.at(i).fileName.isEmpty())
                << "a file part carries no content type";
        }
    }
}

// Checks the options handed over with each call and not how long anything takes, so a limit of 900
// seconds costs the test no waiting.
TEST_F(BusinessTransferTest, LongCallsCarryTheirOwnTimeouts)
{
    const CallOptions assistant = CallOptions::ai();
    // Similar calls can have different limits, so each has its own row. A single invoice file gets
    // 15, 300 and 900 seconds while several pages use the assistant's options, and a stock
    // question uses those too while the stock insights keep the standard ones.
    const BusinessOptionsCase cases[] = {
        { "entry list", [](Api a) { return result(a.financial().getFinancialEntries()); }, CallOptions::standard() },
        { "analytics", [](Api a) { return result(a.financialReports().getFinancialAnalytics("a", "b")); },
            businessTimeouts(seconds(120), seconds(0), seconds(120)) },
        { "insights", [](Api a) { return result(a.financialReports().getFinancialInsights()); }, assistant },
        { "forecast", [](Api a) { return result(a.financialReports().getFinancialForecast()); }, assistant },
        { "question", [](Api a) { return result(a.financialReports().askFinancialAi("?")); }, assistant },
        { "document scan", [](Api a) { return result(a.financialReports().scanFinancialDocument(businessScan)); },
            assistant },
        { "bill payment", [](Api a) { return result(a.paymentAccount().payBill("8369")); },
            businessTimeouts(seconds(15), seconds(0), seconds(90)) },
        { "chargeback dispute", [](Api a) { return result(a.paymentAccount().disputeChargeback("cb1", {})); },
            CallOptions::standard() },
        { "account document",
            [](Api a) {
                return result(a.patientPaymentSettings().uploadAsaasAccountDocument("a1", "ID", businessScan));
            },
            businessTimeouts(seconds(15), seconds(60), seconds(60)) },
        { "replaced account document",
            [](Api a) {
                return result(a.patientPaymentSettings().replaceAsaasAccountDocument("a1", "f3", businessScan));
            },
            businessTimeouts(seconds(15), seconds(60), seconds(60)) },
        { "stock question", [](Api a) { return result(a.stockAssistant().askStockAi("?")); }, assistant },
        { "stock insights", [](Api a) { return result(a.stockAssistant().getStockInsights()); },
            CallOptions::standard() },
        { "one invoice file", [](Api a) { return result(a.stockAssistant().scanStockInvoice(businessScan)); },
            businessTimeouts(seconds(15), seconds(300), seconds(900)) },
        { "invoice pages", [](Api a) { return result(a.stockAssistant().scanStockInvoicePages(businessPages)); },
            assistant },
        { "clock file", [](Api a) { return result(a.timeClock().importTimeClockAfd(businessScan, "2026-03-01")); },
            CallOptions::standard() },
        { "entries export", [](Api a) { return result(a.financial().exportFinancialEntries("csv")); },
            CallOptions::pdf() },
        { "clock export", [](Api a) { return result(a.timeClock().exportTimeClockReport("a", "b")); },
            CallOptions::pdf() },
    };
    // One refusal serves the whole table, whatever type a call returns, so no row needs an answer
    // in its own format.
    answerAll(FakeAnswer::json(QJsonObject { { "message", "falhou" } }, 500));
    for (const BusinessOptionsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A plain truth check: on a mismatch the trace names the row, but the differing values are
        // not printed.
        EXPECT_TRUE(optionsSentBy(c.call, api()) == c.options);
    }
}

// Runs two groups of byte-returning calls against the same kinds of answer. Documents and empty
// bodies are treated alike; the groups part on refusals, where the first gives the service's
// sentence as a plain failure and the second keeps the request failure with its status.
TEST_F(BusinessTransferTest, PdfFailuresBecomeTheServiceTextWhileExportFailuresPassThrough)
{
    // Membership follows the method and not the format asked for: the cash closing belongs here
    // even when it is requested as "csv".
    const EndpointCall pdfs[] = {
        [](Api a) { return result(a.financial().getFinancialEntryReceiptPdf("e1")); },
        [](Api a) {
            return result(a.financialReports().getFinancialCashClosingPdf(
                { .from = "2026-03-01", .to = "2026-03-31", .view = "vendido" }));
        },
        [](Api a) {
            return result(a.financialReports().getFinancialCashClosingPdf(
                { .from = "2026-03-01", .to = "2026-03-31", .view = "vendido" }, "csv"));
        },
        [](Api a) { return result(a.financialReports().getFinancialAnalyticsPdf("Março", "portrait", {})); },
        [](Api a) { return result(a.stockRegisters().getStockReportPdf({})); },
    };
    // The reverse holds here: the entries export stays in this group when asked for "pdf", and so
    // does the stock movements call despite its name. A new bytes call has to be placed by how it
    // treats a refusal.
    const EndpointCall exports[] = {
        [](Api a) { return result(a.financial().exportFinancialEntries("pdf")); },
        [](Api a) { return result(a.financialReports().exportReceitaSaude("2026-01-01", "2026-03-31", 12)); },
        [](Api a) { return result(a.timeClock().exportTimeClockReport("2026-03-01", "2026-03-31")); },
        [](Api a) { return result(a.stock().getStockMovementsPdf({}, "summary")); },
    };
    // The accented letter makes the content more than plain ASCII, so a change of encoding on the
    // way to the caller would show.
    const FakeAnswer document = FakeAnswer::text("%PDF-1.7 relatório", 200, "application/pdf");
    // Both groups get this same refusal, so a different outcome can only come from the way the
    // methods handle it.
    const FakeAnswer refused = FakeAnswer::json(QJsonObject { { "message", "Período sem lançamentos." } }, 422);
    for (const EndpointCall call : pdfs) {
        // An empty 200 answer is a valid result and gives empty bytes, not an error. The 404 has
        // no body and so no message to pass on; that row expects a plain failure without naming a
        // text.
        expectCases({
            { .name = "document", .call = call, .answer = document, .gives = returns("%PDF-1.7 relatório") },
            { .name = "no body", .call = call, .answer = FakeAnswer::empty(200), .gives = returns("") },
            { .name = "the service's message",
                .call = call,
                .answer = refused,
                .gives = failsPlainly(QStringLiteral("Período sem lançamentos.")) },
            { .name = "missing", .call = call, .answer = FakeAnswer::empty(404), .gives = failsPlainly() },
        });
    }
    for (const EndpointCall call : exports) {
        // Here an empty body comes with 204 and again gives empty bytes. The refusal must still
        // carry 422, so the caller can act on the status instead of receiving just a sentence.
        expectCases({
            { .name = "export", .call = call, .answer = document, .gives = returns("%PDF-1.7 relatório") },
            { .name = "no body", .call = call, .answer = FakeAnswer::empty(204), .gives = returns("") },
            { .name = "failure passes through", .call = call, .answer = refused, .gives = failsWithStatus(422) },
        });
    }
}
