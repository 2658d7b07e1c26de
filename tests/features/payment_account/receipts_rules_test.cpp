// The rules of the payment account page and its money dialogs without a window: the account banner, the
// transfer badges and lines, the merge of transfer pages, the order of the blocks, the withdrawal sums, the
// boleto's schedule window, what a refusal that asks for the code carries, the Pix QR images and values.

#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/payment_account/models/money_dialog_reads.h"
#include "features/payment_account/models/outflow_code_request.h"
#include "features/payment_account/models/pix_receiving_rules.h"
#include "features/payment_account/models/receipts_page_state.h"
#include "features/payment_account/models/receipts_page_texts.h"
#include "features/payment_account/widgets/charge_badges.h"
#include "features/payment_account/widgets/receipts_rows.h"

#include "service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Feeds the page's rules with JSON written in the tests, as the service would send it, and
// compares the values they return. Most tests walk a table of cases, with the case's text or name
// in the trace so that a failure says which row broke. The clinic's clock is fixed at UTC-3, which
// the expected days rest on.
class ReceiptsRules : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Minus 180 minutes is UTC-3, so an instant before 03:00 UTC belongs to the day before at
        // the clinic.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }
};

// Text that is not valid JSON, or is not an object, gives an empty object and no error. A typo in
// a case therefore reads as {} and may look like a rule that fell back to its default.
QJsonObject receiptsJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// A page of transfers as the client reads it: its items apart from the object.
ObjectWithRecords receiptsPage(const char* text)
{
    QJsonObject object = receiptsJson(text);
    // Read before the key is removed on the next line; afterwards the object holds only the paging
    // and the warning.
    JsonList items = readList(object, u"items");
    object.remove(u"items");
    return { object, items, {} };
}

JsonList receiptsList(const char* text) { return toJsonList(QJsonDocument::fromJson(text).array()); }

// An id that is not text comes out as an empty string, so it shows up in a comparison and is not
// skipped.
QStringList receiptsIds(const JsonList& records)
{
    QStringList ids;
    for (const QJsonObject& record : records)
        ids.append(record.value(u"id").toString());
    return ids;
}

// Wraps the refusal as an exception pointer, the form outflowCodeRequestOf takes, so a test can
// hand over an error without throwing and catching it.
std::exception_ptr outflowFailure(int status, QJsonValue body)
{
    return std::make_exception_ptr(
        RequestFailure(ApiRequest::post(QStringLiteral("/v1/financial/transfers")), status, std::move(body), {}));
}

} // namespace

TEST_F(ReceiptsRules, TheBannerSaysWhatTheAccountStillLacks)
{
    const QString documents = QString::fromUtf8("A conta de recebimento ainda precisa de documentos no Asaas. Enquanto "
                                                "isso, saque e alguns recebimentos podem ficar retidos.");
    const QString notApproved = QString::fromUtf8("A conta de recebimento ainda não foi aprovada. Saque e alguns "
                                                  "recebimentos podem ficar retidos até a aprovação.");
    const QString rejected
        = QString::fromUtf8("A conta de recebimento ainda não foi aprovada — os dados comerciais foram "
                            "recusados. Saque e alguns recebimentos podem ficar retidos até a aprovação.");
    // No banner is expected only where `ready` is the boolean true, whatever the documents say;
    // the text "true" does not count. After that the documents come first: PENDING hides a
    // REJECTED commercial_info, which is told only once the documents are approved. A missing or
    // null documentation gives the general text.
    const struct
    {
        const char* status;
        std::optional<QString> banner;
    } cases[] = {
        { R"({"ready": true, "documentation": "PENDING"})", std::nullopt },
        { R"({"ready": "true", "documentation": "PENDING"})", documents },
        { R"({"ready": false, "documentation": "PENDING", "commercial_info": "REJECTED"})", documents },
        { R"({"ready": false, "documentation": "APPROVED", "commercial_info": "REJECTED"})", rejected },
        { R"({"ready": false})", notApproved },
        { R"({"ready": false, "documentation": null, "commercial_info": "APPROVED"})", notApproved },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(accountStatusBanner(receiptsJson(c.status)), c.banner);
    }
}

TEST_F(ReceiptsRules, TransfersShowTheirStatusBankAndDay)
{
    // Statuses match exactly, capitals included: "DONE" is not "done" and falls to Pendente, as
    // does an empty status.
    const struct
    {
        const char* status;
        const char* text;
        BadgeTone tone;
    } badges[] = {
        { "done", "Concluída", BadgeTone::success },
        { "failed", "Falhou", BadgeTone::danger },
        { "cancelled", "Cancelada", BadgeTone::neutral },
        { "processing", "No banco", BadgeTone::gold },
        { "pending", "Pendente", BadgeTone::neutral },
        { "DONE", "Pendente", BadgeTone::neutral },
        { "", "Pendente", BadgeTone::neutral },
    };
    for (const auto& c : badges) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(
            transferStatusBadge(QString::fromUtf8(c.status)), (ChargeBadge { QString::fromUtf8(c.text), c.tone }));
    }
    EXPECT_EQ(transferRow(receiptsJson(R"({"id": "t"})"), false).badge->text, "Pendente") << "no status at all";

    // The title uses the bank summary when it is an object, even an empty one, filling each gap
    // with a dash; otherwise the operation type, and last the plain Transferência. The day prefers
    // effective_at to created_at. In the first row 02:30 UTC on the 15th is 23:30 on the 14th at
    // the clinic, while a bare date such as 2026-12-16 is not shifted.
    const struct
    {
        const char* transfer;
        const char* title;
        const char* day;
    } rows[] = {
        { R"({"bank_summary": {"bank": "Itaú", "agency": "0341", "account": "45210-7"}, "effective_at":
              "2026-12-15T02:30:00Z", "created_at": "2026-12-10T12:00:00Z"})",
            "Itaú · ag. 0341 · c/c 45210-7", "14/12/2026" },
        { R"({"bank_summary": {}, "created_at": "2026-12-10T12:00:00Z"})", "Banco · ag. — · c/c —", "10/12/2026" },
        { R"({"operation_type": "PIX", "effective_at": null, "created_at": "2026-12-16"})", "PIX", "16/12/2026" },
        { R"({"bank_summary": "Itaú"})", "Transferência", "—" },
    };
    for (const auto& c : rows) {
        SCOPED_TRACE(c.transfer);
        const QJsonObject transfer = receiptsJson(c.transfer);
        EXPECT_EQ(transferTitle(transfer), QString::fromUtf8(c.title));
        EXPECT_EQ(transferDateText(transfer), QString::fromUtf8(c.day)) << "the clinic's day, not the UTC one";
    }
    // A failed transfer shows its reason as the detail line in the danger colour; 12050 cents read
    // as 120,50.
    const ReceiptRow failed = transferRow(
        receiptsJson(R"({"status": "failed", "fail_reason": "Conta encerrada", "amount_cents": 12050})"), false);
    EXPECT_EQ(failed.detail, "Conta encerrada");
    EXPECT_TRUE(failed.detailDanger);
    EXPECT_EQ(failed.amount, QString::fromUtf8("R$\u00a0120,50"));
    // The last argument hides the amounts, so the figure is replaced whole and not even its length
    // shows.
    EXPECT_EQ(transferRow(receiptsJson(R"({"amount_cents": 12050})"), true).amount, "****");
}

TEST_F(ReceiptsRules, APageOfTransfersMergesByIdInItsPlace)
{
    // `v` tells which copy of a record survived: 1 is the held one, anything higher came with the
    // page.
    const JsonList held = receiptsList(R"([{"id": "a", "v": 1}, {"id": "b", "v": 1}, {"id": "c", "v": 1}])");
    // `ids` and `versions` run in parallel. In the second case b is replaced where it stands and e
    // goes to the end, giving a, b, c, e with 1, 2, 1, 2. In the last, f comes twice in one page:
    // it takes one place and the later data, 4.
    const struct
    {
        const char* name;
        const char* page;
        QStringList ids;
        QList<int> versions;
    } cases[] = {
        { "new ids at the end", R"([{"id": "d", "v": 2}])", { "a", "b", "c", "d" }, { 1, 1, 1, 2 } },
        { "a repeated id keeps its place with the newer data", R"([{"id": "b", "v": 2}, {"id": "e", "v": 2}])",
            { "a", "b", "c", "e" }, { 1, 2, 1, 2 } },
        { "the first page again adds nothing", R"([{"id": "a", "v": 3}, {"id": "b", "v": 3}, {"id": "c", "v": 3}])",
            { "a", "b", "c" }, { 3, 3, 3 } },
        { "an id repeated inside the page is kept once", R"([{"id": "f", "v": 2}, {"id": "f", "v": 4}])",
            { "a", "b", "c", "f" }, { 1, 1, 1, 4 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonList merged = mergedTransfers(held, receiptsList(c.page));
        EXPECT_EQ(receiptsIds(merged), c.ids);
        QList<int> versions;
        for (const QJsonObject& transfer : merged)
            versions.append(transfer.value(u"v").toInt());
        EXPECT_EQ(versions, c.versions);
    }
    // Merging depends on the id, so a number is refused with an exception and not turned into
    // text.
    EXPECT_THROW(mergedTransfers(held, receiptsList(R"([{"id": 7}])")), ResponseTypeError) << "an id that is no text";

    // The state: the paging follows the newest page, a failure keeps everything it held.
    ReceiptsPageState state;
    // The first load sets the starting point for the steps below: one transfer, more to come at
    // offset 20, and a warning.
    state.applyLoad({ 100, {}, receiptsPage(R"({"items": [{"id": "a"}], "has_more": true, "next_offset": 20,
        "sync_warning": "Sincronizando"})"),
        {} });
    EXPECT_EQ(state.nextTransfersOffset(), 20);
    EXPECT_EQ(state.transfersNotice, QStringLiteral("Sincronizando"));
    // This page leaves out both next_offset and sync_warning, so neither may survive from the load
    // before.
    state.applyTransfersPage(receiptsPage(R"({"items": [{"id": "b"}], "has_more": true})"));
    EXPECT_EQ(receiptsIds(state.transfers), QStringList({ "a", "b" }));
    EXPECT_TRUE(state.transfersHasMore);
    EXPECT_EQ(state.nextTransfersOffset(), 0) << "more without an offset asks from the start again";
    EXPECT_FALSE(state.transfersNotice) << "an absent warning clears the older one";
    // The refused page also says has_more false. That the flag is still true afterwards shows the
    // ids are checked before any field of the state is written.
    EXPECT_THROW(
        state.applyTransfersPage(receiptsPage(R"({"items": [{"id": null}], "has_more": false})")), ResponseTypeError);
    EXPECT_EQ(receiptsIds(state.transfers), QStringList({ "a", "b" }));
    EXPECT_TRUE(state.transfersHasMore) << "a refused page changes nothing";
}

TEST_F(ReceiptsRules, TheBlocksListTheirRecordsInTheOrderThatMatters)
{
    // ch6 appears twice on purpose: both copies move to the front and the others keep their order.
    // Without a highlighted id the list stays as it came.
    const JsonList charges = receiptsList(R"([{"id": "ch1"}, {"id": "ch6"}, {"id": "ch9"}, {"id": "ch6"}])");
    EXPECT_EQ(receiptsIds(openChargesInOrder(charges, "ch6")), QStringList({ "ch6", "ch6", "ch1", "ch9" }));
    EXPECT_EQ(receiptsIds(openChargesInOrder(charges, {})), QStringList({ "ch1", "ch6", "ch9", "ch6" }));
    // Only the boolean true brings a split forward; s3 holds the text "true" and stays behind.
    // Order is kept inside both groups: s2, s4, then s1, s3.
    const JsonList splits = receiptsList(R"([{"id": "s1"}, {"id": "s2", "needs_attention": true},
        {"id": "s3", "needs_attention": "true"}, {"id": "s4", "needs_attention": true}])");
    EXPECT_EQ(receiptsIds(receivedSplitsInOrder(splits)), QStringList({ "s2", "s4", "s1", "s3" }));
    // A split that needs attention is marked in the danger colour; the others show money coming in.
    const ReceiptRow attention = receivedSplitRow(receiptsJson(R"({"needs_attention": true})"), false);
    EXPECT_EQ(attention.icon, "warning_amber");
    EXPECT_EQ(attention.frame, ReceiptRowFrame::danger);
    const ReceiptRow incoming = receivedSplitRow(receiptsJson(R"({"total_cents": 1500})"), false);
    EXPECT_EQ(incoming.icon, "south_west");
    EXPECT_EQ(incoming.frame, ReceiptRowFrame::card);
    EXPECT_TRUE(incoming.detail.isEmpty()) << "no labels and no credit date: an empty second line";

    // The row is highlighted because its id equals the one passed as second argument.
    const ReceiptRow highlighted = openChargeRow(receiptsJson(R"({"id": "ch6", "patient_name": "Pedro",
        "description": "Limpeza", "due_date": "2026-12-20", "amount_cents": 18000,
        "dunning": {"paused": true, "next": {"label": "Lembrete", "at": "2026-12-18T13:00:00Z"}}})"),
        "ch6", false);
    EXPECT_TRUE(highlighted.highlighted);
    EXPECT_EQ(highlighted.frame, ReceiptRowFrame::accent);
    EXPECT_EQ(highlighted.title, QString::fromUtf8("Pedro · Limpeza"));
    EXPECT_EQ(highlighted.detail, "Pausada") << "paused even with a next action";
    EXPECT_EQ(highlighted.date, "20/12/2026");
    // A missing patient gives Paciente, and an empty description adds nothing after it. For the
    // next action, 02:00 UTC on the 18th is still the 17th at the clinic; a date that cannot be
    // read is left out, and a missing label becomes the general wording.
    const struct
    {
        const char* charge;
        const char* title;
        const char* next;
    } lines[] = {
        { R"({"description": ""})", "Paciente", "Sem próxima ação programada" },
        { R"({"dunning": {"next": {"label": "Lembrete", "at": "2026-12-18T02:00:00Z"}}})", "Paciente",
            "Próxima: Lembrete em 17/12/2026" },
        { R"({"dunning": {"next": {"at": "amanhã"}}})", "Paciente", "Próxima: ação da régua" },
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.charge);
        EXPECT_EQ(openChargeTitle(receiptsJson(c.charge)), QString::fromUtf8(c.title));
        EXPECT_EQ(openChargeNextLine(receiptsJson(c.charge)), QString::fromUtf8(c.next));
    }
    // A path without scheme and host is not an address that can be opened, so it yields nothing;
    // the full https one is returned unchanged.
    EXPECT_FALSE(openChargeAddress(receiptsJson(R"({"hosted_url": "/pagar/ch1"})")));
    EXPECT_EQ(openChargeAddress(receiptsJson(R"({"hosted_url": "https://pagar.exemplo/ch1"})")),
        QStringLiteral("https://pagar.exemplo/ch1"));

    // One charge takes the singular and can be brought forward. A day without a `charges` list
    // counts as zero, takes the plural and offers no action.
    const ReceiptRow one = upcomingDayRow(receiptsJson(R"({"credit_date": "2026-12-18", "net_cents": 100,
        "charges": [{"id": "p1"}]})"),
        false);
    EXPECT_EQ(one.title, QString::fromUtf8("1 cobrança"));
    EXPECT_EQ(one.textAction, "Antecipar");
    const ReceiptRow none = upcomingDayRow(receiptsJson(R"({"credit_date": "2026-12-18"})"), false);
    EXPECT_EQ(none.title, QString::fromUtf8("0 cobranças"));
    EXPECT_TRUE(none.textAction.isEmpty());
    // The same single charge as above, now with the amounts hidden, so the missing action is due
    // to the hiding alone.
    const ReceiptRow hidden = upcomingDayRow(receiptsJson(R"({"net_cents": 100, "charges": [{"id": "p1"}]})"), true);
    EXPECT_TRUE(hidden.textAction.isEmpty()) << "no money action with the amounts hidden";
    EXPECT_EQ(hidden.amount, "****");

    // The parts are joined in a fixed order: status, reason, credit date. One of the wrong type or
    // with an unreadable date is dropped along with its separator, so the second case ends up
    // empty.
    EXPECT_EQ(splitDetailLine(receiptsJson(R"({"status_label": "Cancelado", "cancellation_reason_label": "Estorno",
        "credit_date": "2026-12-20"})")),
        QString::fromUtf8("Cancelado · Estorno · crédito em 20/12/2026"));
    EXPECT_EQ(splitDetailLine(receiptsJson(R"({"status_label": 3, "credit_date": "logo"})")), "");
}

TEST_F(ReceiptsRules, AWithdrawalIsCoveredOnlyWithItsFee)
{
    const QJsonObject quote
        = receiptsJson(R"({"balance_cents": 10000, "fee_cents": 200, "monthly_free_transfers": 3})");
    // The balance of 10000 has to cover the amount plus the fee of 200. 9800 makes exactly 10000
    // and passes; 9801 makes 10001 and is one cent short. With nothing typed, or zero, the total
    // is the fee alone, which the balance would cover, yet it is not sufficient and the button
    // names no amount.
    const struct
    {
        const char* typed;
        qint64 amount;
        qint64 total;
        bool sufficient;
        const char* label;
    } cases[] = {
        { "R$ 98,00", 9800, 10000, true, "Sacar R$\u00a0100,00" },
        { "R$ 98,01", 9801, 10001, false, "Sacar R$\u00a0100,01" },
        { "", 0, 200, false, "Sacar" },
        { "R$ 0,00", 0, 200, false, "Sacar" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const WithdrawSums sums = WithdrawSums::of(quote, QString::fromUtf8(c.typed));
        EXPECT_EQ(sums.amountCents, c.amount);
        EXPECT_EQ(sums.totalCents(), c.total);
        EXPECT_EQ(sums.sufficient(), c.sufficient);
        EXPECT_EQ(sums.buttonLabel(), QString::fromUtf8(c.label));
    }
    EXPECT_EQ(WithdrawSums::of(quote, {}).coveredNote(), "Até 3 saques Pix no mês podem sair sem tarifa");
    // With no free transfers the note must not promise any, so it speaks of the receipt instead.
    EXPECT_EQ(WithdrawSums::of(receiptsJson(R"({"monthly_free_transfers": 0})"), {}).coveredNote(),
        "O comprovante aparece quando o banco confirmar");
    EXPECT_FALSE(WithdrawSums::of(std::nullopt, "R$ 1,00").sufficient()) << "no quote, no balance";
    // R$ 100,00 typed is 10000 cents; the fee comes as the text "200", counts as 0 and adds
    // nothing.
    EXPECT_EQ(
        WithdrawSums::of(receiptsJson(R"({"balance_cents": 10000.9, "fee_cents": "200"})"), "R$ 100,00").totalCents(),
        10000)
        << "a fraction is cut, a text is no number";
}

// The service alone says whether a Pix is covered; only a false `can_be_paid` blocks it.
TEST_F(ReceiptsRules, APixIsPayableOnlyWhenTheServiceSaysItIsCovered)
{
    // Payable needs sufficient_balance to be the boolean true. The fourth case has 90000 in
    // balance for a Pix of 15000 and is still refused, because the page does not compare the two
    // itself. A null can_be_paid does not block, and a missing value reads as 0 without changing
    // the answer.
    const struct
    {
        const char* decoded;
        bool payable;
        qint64 valueCents;
    } cases[] = {
        { R"({"value_cents": 15000, "sufficient_balance": true})", true, 15000 },
        { R"({"value_cents": 15000, "sufficient_balance": true, "can_be_paid": false})", false, 15000 },
        { R"({"value_cents": 15000, "sufficient_balance": true, "can_be_paid": null})", true, 15000 },
        { R"({"value_cents": 15000, "balance_cents": 90000})", false, 15000 },
        { R"({"value_cents": 15000, "sufficient_balance": "true"})", false, 15000 },
        { R"({"sufficient_balance": true})", true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decoded);
        const PixPaymentRead pix = PixPaymentRead::of(receiptsJson(c.decoded));
        EXPECT_EQ(pix.payable(), c.payable);
        EXPECT_EQ(pix.valueCents, c.valueCents);
    }
}

TEST_F(ReceiptsRules, ABoletoIsScheduledBetweenItsFirstDayAndItsDueDay)
{
    // A fixed day, passed in, so the default window does not depend on when the test runs.
    const QDate today(2026, 12, 16);
    // With no dates given, or unreadable ones, the window opens the day after today and closes a
    // year after that. A due date equal to the first day leaves a window of one day; one before it
    // leaves none. The due date with a time keeps its written day, the 17th, although midnight UTC
    // is still the 16th at the clinic.
    const struct
    {
        const char* simulation;
        std::optional<QDate> first;
        std::optional<QDate> last;
    } cases[] = {
        { R"({})", QDate(2026, 12, 17), QDate(2027, 12, 17) },
        { R"({"minimum_schedule_date": "2026-12-18", "due_date": "2026-12-26"})", QDate(2026, 12, 18),
            QDate(2026, 12, 26) },
        { R"({"due_date": "2026-12-17T00:00:00Z"})", QDate(2026, 12, 17), QDate(2026, 12, 17) },
        { R"({"minimum_schedule_date": "2026-12-20", "due_date": "2026-12-19"})", std::nullopt, std::nullopt },
        { R"({"minimum_schedule_date": "depois", "due_date": 5})", QDate(2026, 12, 17), QDate(2027, 12, 17) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.simulation);
        const std::optional<BillScheduleWindow> window
            = billScheduleWindow(BillSlip::of(receiptsJson(c.simulation)), today);
        EXPECT_EQ(window.has_value(), c.first.has_value());
        // The check above does not stop the test, so this guard keeps a wrong result from being
        // dereferenced while empty.
        if (window && c.first) {
            EXPECT_EQ(window->first, *c.first);
            EXPECT_EQ(window->last, *c.last);
        }
    }
    // The total is 10000 plus the fee of 199; the 500 and the 300 stay out of it.
    // sufficient_balance is the number 1, which does not count as true.
    const BillSlip slip = BillSlip::of(receiptsJson(R"({"beneficiary_name": "Lab", "company_name": "",
        "value_cents": 10000, "additional_cents": 500, "discount_cents": 300, "fee_cents": 199,
        "sufficient_balance": 1})"));
    EXPECT_EQ(slip.beneficiary, QStringLiteral("Lab"));
    EXPECT_EQ(slip.totalCents(), 10199) << "interest and discount are for information";
    EXPECT_FALSE(slip.sufficient) << "only the boolean counts";
}

TEST_F(ReceiptsRules, OnlyATrueFlagWithAnIdAsksForTheCode)
{
    // An empty `id` means that no code request is expected at all. The flag decides, not the
    // status: 428 without a true flag gives nothing, while 400 with one does. Of the statuses here
    // only 422 marks the code as rejected. A numeric id such as 9 becomes the text "9", and a
    // message of blanks counts as none.
    const struct
    {
        const char* name;
        std::exception_ptr error;
        std::optional<QString> id;
        std::optional<QString> message;
        bool rejected;
    } cases[] = {
        { "a refusal", outflowFailure(428, receiptsJson(R"({"confirmation_required": true, "confirmation_id": "c1",
            "message": "Digite o código enviado"})")),
            QStringLiteral("c1"), QString::fromUtf8("Digite o código enviado"), false },
        { "a wrong code", outflowFailure(422, receiptsJson(R"({"confirmation_required": true, "confirmation_id": 9})")),
            QStringLiteral("9"), std::nullopt, true },
        { "a blank message", outflowFailure(400, receiptsJson(R"({"confirmation_required": true,
            "confirmation_id": "c2", "message": "  "})")),
            QStringLiteral("c2"), std::nullopt, false },
        { "the text true", outflowFailure(428, receiptsJson(R"({"confirmation_required": "true",
            "confirmation_id": "c1"})")),
            std::nullopt, std::nullopt, false },
        { "the number 1", outflowFailure(428, receiptsJson(R"({"confirmation_required": 1, "confirmation_id": "c1"})")),
            std::nullopt, std::nullopt, false },
        { "false", outflowFailure(428, receiptsJson(R"({"confirmation_required": false, "confirmation_id": "c1"})")),
            std::nullopt, std::nullopt, false },
        { "no id", outflowFailure(428, receiptsJson(R"({"confirmation_required": true})")), std::nullopt, std::nullopt,
            false },
        { "a body that is no object", outflowFailure(428, QJsonArray { true }), std::nullopt, std::nullopt, false },
        { "no answer",
            std::make_exception_ptr(RequestFailure(
                RequestFailure::Kind::ConnectionError, ApiRequest::post(QStringLiteral("/v1/financial/transfers")))),
            std::nullopt, std::nullopt, false },
        { "another error", std::make_exception_ptr(std::runtime_error("x")), std::nullopt, std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<OutflowCodeRequest> request = outflowCodeRequestOf(c.error);
        EXPECT_EQ(request.has_value(), c.id.has_value());
        // Entered only when both sides have a value; a mismatch was already recorded by the line
        // before.
        if (request && c.id) {
            EXPECT_EQ(request->confirmationId, *c.id);
            EXPECT_EQ(request->message, c.message);
            EXPECT_EQ(request->codeRejected, c.rejected);
        }
    }
}

TEST_F(ReceiptsRules, PixKeysAndQrCodesReadAsTheServiceSendsThem)
{
    // A status outside the known ones is shown as it came, as with BLOCKED, so a new one is still
    // visible to the user.
    const struct
    {
        const char* status;
        const char* label;
    } statuses[] = {
        { "ACTIVE", "Chave ativa" },
        { "AWAITING_ACTIVATION", "Ativando" },
        { "AWAITING_DELETION", "Excluindo" },
        { "ERROR", "Erro na chave" },
        { "BLOCKED", "BLOCKED" },
    };
    for (const auto& c : statuses)
        EXPECT_EQ(pixKeyStatusLabel(QString::fromUtf8(c.status)), QString::fromUtf8(c.label));
    // A key without a status is treated as being in error, never as active.
    EXPECT_EQ(pixKeyStatus(receiptsJson(R"({"key": "k"})")), "ERROR");
    const JsonList keys = receiptsList(R"([{"key": "k0", "status": "ERROR"}, {"key": "k1", "status": "ACTIVE"},
        {"key": "k2", "status": "ACTIVE"}])");
    EXPECT_EQ(activePixKey(keys)->value(u"key"), "k1") << "the first active one";
    // The comparison respects capitals, so "active" does not make a key usable.
    EXPECT_FALSE(activePixKey(receiptsList(R"([{"key": "k0", "status": "active"}])")));

    // Hiding affects only a fixed value; that the payer chooses the amount is no secret and reads
    // the same either way. The third case is hidden with no value present, so the flag alone
    // decides the protected text.
    const struct
    {
        const char* code;
        bool hidden;
        const char* line;
    } values[] = {
        { R"({"value_cents": 25000, "has_fixed_value": true})", false, "R$\u00a0250,00" },
        { R"({"value_cents": 25000, "has_fixed_value": true})", true, "Valor fixo protegido" },
        { R"({"has_fixed_value": true})", true, "Valor fixo protegido" },
        { R"({"has_fixed_value": false})", true, "Valor escolhido por quem paga" },
        { R"({})", false, "Valor escolhido por quem paga" },
    };
    for (const auto& c : values) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(pixQrValueLine(receiptsJson(c.code), c.hidden), QString::fromUtf8(c.line));
    }

    // The eight bytes of the PNG signature, enough to compare the decoded image with. The length
    // is given, so the array does not depend on where the literal ends.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const QString base64 = QString::fromLatin1(png.toBase64());
    // The image is accepted with or without the data prefix. In the third case a * is put after
    // five characters: Qt's default decoding skips such a character and would return the right
    // bytes, so the rule has to decode strictly to refuse it. A prefix with nothing after it is no
    // image.
    const struct
    {
        QString image;
        bool read;
    } images[] = {
        { base64, true },
        { QStringLiteral("data:image/png;base64,") + base64, true },
        { QStringLiteral("data:image/png;base64,") + base64.left(5) + u'*' + base64.mid(5), false },
        { QStringLiteral("data:image/png;base64,"), false },
        { QString(), false },
    };
    for (const auto& c : images) {
        SCOPED_TRACE(c.image.toStdString());
        const QJsonObject code { { "encoded_image", c.image } };
        EXPECT_EQ(pixQrImageBytes(code).has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*pixQrImageBytes(code), png);
        }
    }
    // Blank means that no value was fixed, which differs from a typed zero: the first gives no
    // value, the second gives 0. 12,34 becomes 1234 cents.
    EXPECT_FALSE(pixQrFixedValueCents("  "));
    EXPECT_EQ(pixQrFixedValueCents("R$ 0,00"), 0);
    EXPECT_EQ(pixQrFixedValueCents("R$ 12,34"), 1234);
}
