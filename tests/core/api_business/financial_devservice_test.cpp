// The development service's financial entries as the money screens read them: the category, what is open
// and overdue worked out from the stored fields; entries created one, in instalments or repeating; payments
// with splits, a discount, a balance moved to new instalments, receipts on a settled entry; the notices'
// lists and the quotes waiting for an answer.

#include "core/api/financial/financial_api.h"
#include "core/api/financial_report/financial_report_api.h"
#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "domain/financial/financial_entry.h"
#include "domain/financial/register_payment_body.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using FinancialDevServiceTest = DemoClinicTest;

// Literals that are not valid JSON, or whose root is not an object, come out as an empty object
// without an error. A typo in a body would therefore still be sent, and a check that expects 422
// could pass for the wrong reason.
QJsonObject financialBody(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// Runs a call to its end and gives the HTTP status of its failure, or 0 when it succeeds, so that
// a refusal can be compared with a plain number such as 422.
template <typename T> int financialFailureOf(QCoro::Task<T> task)
{
    // Only a RequestFailure becomes a status. Another exception passes through and ends the test
    // as an unexpected error.
    try {
        // The task is moved because a coroutine task has one owner and cannot be copied. Its
        // result is dropped, as the callers ask only about the refusal.
        waitForTask(std::move(task));
    } catch (const RequestFailure& failure) {
        return failure.status();
    }
    return 0;
}

} // namespace

TEST_F(FinancialDevServiceTest, EntriesCarryTheirCategoryAndWhatIsStillOpen)
{
    // fe58 is a part-paid expense that is also late and discounted, so one entry covers most of
    // the worked-out fields.
    const QJsonObject partial = waitForTask(api().financial().getFinancialEntry("fe58"));
    // The whole object is compared, so a key added to the category, or a parent_id on fc6, breaks
    // this check. The nested category is looked at separately through fe56.
    EXPECT_EQ(partial.value(u"category").toObject(),
        financialBody(R"({"id": "fc6", "name": "Materiais e insumos", "type": "expense", "color": "#EF6C00"})"));
    EXPECT_EQ(partial.value(u"remaining_amount_cents"), QJsonValue(50000));
    EXPECT_EQ(partial.value(u"discount_cents"), QJsonValue(5000));
    EXPECT_EQ(partial.value(u"is_overdue"), QJsonValue(true));
    EXPECT_EQ(partial.value(u"bank_account_name"), QJsonValue("Itaú — conta corrente"));
    // The date is handed in instead of being read from the clock. With 1 January 2000 the label is
    // that of a part payment, although the same entry carries is_overdue as true.
    EXPECT_EQ(effectiveStatusLabel(partial, QDate(2000, 1, 1)), QStringLiteral("Pago parcialmente"));

    // Only parent_id is read here: a category that sits under another one carries the id of its
    // parent, in this case fc12.
    EXPECT_EQ(
        waitForTask(api().financial().getFinancialEntry("fe56")).value(u"category").toObject().value(u"parent_id"),
        QJsonValue("fc12"));
    EXPECT_TRUE(isCourtesySettlement(waitForTask(api().financial().getFinancialEntry("fe66"))));
    EXPECT_TRUE(isUndatedOpenEntry(waitForTask(api().financial().getFinancialEntry("fe57"))));
    // More was paid than the entry asked for. What remains must stop at 0 and not turn negative,
    // and the comparison below proves that the zero hides an excess and not an exact payment.
    const QJsonObject overpaid = waitForTask(api().financial().getFinancialEntry("fe59"));
    EXPECT_EQ(overpaid.value(u"remaining_amount_cents"), QJsonValue(0));
    EXPECT_GT(financialPaidCents(overpaid), financialAmountCents(overpaid));

    // Type is the only field set. The loop would also pass on an empty list, so the named ids
    // looked for further down are what show that expenses do come back.
    FinancialEntryFilter expenses;
    expenses.type = "expense";
    for (const QJsonObject& entry : waitForTask(api().financial().getFinancialEntries(expenses)))
        EXPECT_FALSE(isIncomeEntry(entry)) << entry.value(u"id").toString().toStdString();
    // Here overdue is asked for as a status, and fe58 has to answer to it although its own label
    // says partly paid.
    FinancialEntryFilter overdue;
    overdue.status = "overdue";
    overdue.type = "expense";
    QStringList ids;
    for (const QJsonObject& entry : waitForTask(api().financial().getFinancialEntries(overdue)))
        ids.append(entry.value(u"id").toString());
    EXPECT_TRUE(ids.contains("fe46"));
    EXPECT_TRUE(ids.contains("fe58"));
    EXPECT_FALSE(ids.contains("fe59")) << "a paid entry is never overdue";
}

TEST_F(FinancialDevServiceTest, AnInstalmentPlanBecomesOneEntryPerInstalmentAndARecurrenceItsFirstOccurrence)
{
    // The instalments must add up to the amount: 6666 + 6666 + 6668 = 20000, with the odd cents in
    // the last one.
    const QJsonObject planned = waitForTask(api().financial().createFinancialEntry(financialBody(R"({
        "category_id": "fc6", "description": "Cadeira nova", "amount_cents": 20000, "due_date": "2027-01-31",
        "installment_plan": [{"amount_cents": 6666, "due_date": "2027-01-31"},
            {"amount_cents": 6666, "due_date": "2027-02-28"}, {"amount_cents": 6668, "due_date": "2027-03-31"}]})")));
    // The reply holds the first instalment alone. The other two have to be found through the list.
    const QJsonObject first = planned.value(u"entry").toObject();
    EXPECT_EQ(first.value(u"installment_number"), QJsonValue(1));
    EXPECT_EQ(first.value(u"amount_cents"), QJsonValue(6666));
    // The range starts on 1 February to leave out the first instalment, due on 31 January. The
    // last one is due on the closing day itself, so the upper bound has to be inclusive.
    FinancialEntryFilter range;
    range.dueFrom = "2027-02-01";
    range.dueTo = "2027-03-31";
    qint64 later = 0;
    // The description is matched in full, which skips other entries due in the same weeks and
    // shows that later instalments keep the text unchanged.
    for (const QJsonObject& entry : waitForTask(api().financial().getFinancialEntries(range))) {
        if (entry.value(u"description").toString() == u"Cadeira nova")
            later += financialAmountCents(entry);
    }
    EXPECT_EQ(later, 6666 + 6668);

    // Two instalments of 100 make 200 against an amount of 20000, so the plan is refused.
    EXPECT_EQ(financialFailureOf(api().financial().createFinancialEntry(financialBody(R"({"category_id": "fc6",
        "description": "Errada", "amount_cents": 20000, "due_date": "2027-01-31",
        "installment_plan": [{"amount_cents": 100, "due_date": "2027-01-31"},
            {"amount_cents": 100, "due_date": "2027-02-28"}]})"))),
        422);
    EXPECT_EQ(financialFailureOf(api().financial().createFinancialEntry(
                  financialBody(R"({"description": "Sem categoria", "amount_cents": 100})"))),
        422);

    const QJsonObject repeating = waitForTask(api().financial().createFinancialEntry(financialBody(R"({
        "category_id": "fc5", "description": "Aluguel sala 2", "amount_cents": 350000, "due_date": "2027-01-31",
        "recurrence": "monthly", "recurrence_until_stopped": true})")));
    // An id that is missing becomes an empty string, and the ASSERT stops there, before the list
    // is searched for nothing.
    const QString recurrence
        = jsonIdAsString(repeating.value(u"entry").toObject().value(u"recurrence_id")).value_or("");
    ASSERT_FALSE(recurrence.isEmpty());
    bool listed = false;
    // No type is passed, and the endpoint tests show that this call then asks for expenses. The
    // new recurrence is found only if it counts as one.
    for (const QJsonObject& record : waitForTask(api().financial().getFinancialRecurrences()))
        listed = listed || jsonIdAsString(record.value(u"id")) == recurrence;
    EXPECT_TRUE(listed);
}

// The two payments on fe47 build on each other, so their order matters: the discount settles
// exactly what the splits leave open.
TEST_F(FinancialDevServiceTest, PaymentsSettleByTheirSplitsDiscountAndRemainder)
{
    RegisterPaymentBody partial;
    partial.paidAt = QDate(2026, 12, 16);
    // 100000 + 20000 pays 120000 and leaves 25000, so 145000 was open before this payment.
    partial.splits = QList<PaymentSplitBody> { { .amountCents = 100000, .paymentMethod = "pix" },
        { .amountCents = 20000, .paymentMethod = "dinheiro", .bankAccountId = "ba1" } };
    const QJsonObject afterSplits
        = waitForTask(api().financial().registerFinancialPayment("fe47", partial.toJson())).value(u"entry").toObject();
    EXPECT_EQ(afterSplits.value(u"status"), QJsonValue("partial"));
    EXPECT_EQ(afterSplits.value(u"remaining_amount_cents"), QJsonValue(25000));

    RegisterPaymentBody discounted;
    discounted.paidAt = QDate(2026, 12, 16);
    // No money moves in this payment. The list of splits is empty and the discount of 25000 closes
    // the entry by itself; the same empty list without a discount is refused at the end of the
    // test.
    discounted.splits = QList<PaymentSplitBody> {};
    discounted.discount = PaymentDiscountBody { .isPercentage = false, .valueCents = 25000 };
    const QJsonObject settled = waitForTask(api().financial().registerFinancialPayment("fe47", discounted.toJson()))
                                    .value(u"entry")
                                    .toObject();
    EXPECT_EQ(settled.value(u"status"), QJsonValue("paid"));
    EXPECT_EQ(settled.value(u"discount_cents"), QJsonValue(25000));
    // After the discount the amount equals the 120000 that was paid, and the 25000 stays readable
    // in discount_cents.
    EXPECT_EQ(settled.value(u"amount_cents"), QJsonValue(120000));

    RegisterPaymentBody withBalance;
    withBalance.paidAt = QDate(2026, 12, 16);
    withBalance.splits = QList<PaymentSplitBody> { { .amountCents = 10000, .paymentMethod = "pix" } };
    // 10000 is paid now and 2 x 25000 = 50000 moves to new entries.
    withBalance.remainder = PaymentRemainderBody { 0,
        { { 25000, QDate(2027, 1, 31), "boleto", std::nullopt },
            { 25000, QDate(2027, 2, 28), "boleto", std::nullopt } } };
    const QJsonObject closed = waitForTask(api().financial().registerFinancialPayment("fe46", withBalance.toJson()))
                                   .value(u"entry")
                                   .toObject();
    EXPECT_EQ(closed.value(u"status"), QJsonValue("paid")) << "the balance moved to the new instalments";
    // Both bounds fall on the due dates of the new instalments, so finding two of them also shows
    // that the range includes its first and last day.
    FinancialEntryFilter balance;
    balance.dueFrom = "2027-01-31";
    balance.dueTo = "2027-02-28";
    int moved = 0;
    // Matching stops at "(saldo", which leaves the rest of the generated description free to
    // change.
    for (const QJsonObject& entry : waitForTask(api().financial().getFinancialEntries(balance)))
        moved += entry.value(u"description").toString().startsWith(u"Laboratório Prótese Sul (saldo") ? 1 : 0;
    EXPECT_EQ(moved, 2);

    // Neither a date nor splits are set. A body with receipts alone is accepted on an entry that
    // is already settled.
    RegisterPaymentBody receipts;
    receipts.receiptStoredFileIds = { "sf1" };
    const QJsonObject attached
        = waitForTask(api().financial().registerFinancialPayment("fe59", receipts.toJson())).value(u"entry").toObject();
    EXPECT_EQ(attached.value(u"paid_amount_cents"), QJsonValue(65000)) << "a receipt moves no money";
    EXPECT_EQ(attached.value(u"receipt_stored_file_ids").toArray(), QJsonArray({ "sf1" }));
    // The history still holds one payment, so attaching a file adds no record to it.
    EXPECT_EQ(waitForTask(api().financial().getFinancialEntryPayments("fe59")).size(), 1);

    EXPECT_EQ(
        financialFailureOf(api().financial().registerFinancialPayment("fe48", financialBody(R"({"splits": []})"))),
        422);
    // A split of zero is refused just like a missing one.
    EXPECT_EQ(financialFailureOf(api().financial().registerFinancialPayment(
                  "fe48", financialBody(R"({"splits": [{"amount_cents": 0}]})"))),
        422);
}

TEST_F(FinancialDevServiceTest, NoticesListOpenEntriesByScopeAndQuotesWaitingForAnAnswer)
{
    // Gives the ids of the notices for one type and scope. It captures this to reach api().
    const auto scoped = [this](const char* type, const char* scope) {
        QStringList ids;
        // Days are sent for "upcoming" alone and left unset for the other scopes. Wrapping the
        // word in a QByteArray makes the comparison look at the text; two const char pointers
        // would compare addresses.
        const QJsonObject reply = waitForTask(api().financialReports().getFinancialReceivables(
            { QString::fromLatin1(scope), scope == QByteArray("upcoming") ? std::optional<qint64>(7) : std::nullopt,
                QString::fromLatin1(type) }));
        // The list sits under "receivables" even when expenses were asked for.
        for (const QJsonValue& entry : reply.value(u"receivables").toArray())
            ids.append(entry.toObject().value(u"id").toString());
        return ids;
    };
    EXPECT_TRUE(scoped("income", "undated").contains("fe69"));
    EXPECT_FALSE(scoped("income", "undated").contains("fe57")) << "fe57 is an expense";
    EXPECT_TRUE(scoped("expense", "undated").contains("fe57"));
    EXPECT_TRUE(scoped("expense", "overdue").contains("fe58"));
    EXPECT_TRUE(scoped("expense", "upcoming").contains("fe48"));
    EXPECT_FALSE(scoped("expense", "upcoming").contains("fe52")) << "due in 27 days";
    // The full list is compared, so a second open fee in the demo data would break this line.
    EXPECT_EQ(scoped("expense", "fees"), QStringList({ "fe71" })) << "the open fee of an attendance";

    TreatmentPlanFilters waiting;
    waiting.awaitingApprovalDays = 7;
    const JsonList plans = waitForTask(api().treatmentPlans().getTreatmentPlans(waiting));
    // An ASSERT, because first() must not be called on an empty list.
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans.first().value(u"is_quote"), QJsonValue(true));
    EXPECT_EQ(plans.first().value(u"budget").toObject().value(u"final_value_cents"), QJsonValue(466000));
}
