// The payment split of a plan: instalment amounts, due days (from the 31st, off weekends), what the parts
// write, and the checks an approval needs.

#include "features/treatment_plans/models/plan_payment_split.h"

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// 5 March 2025 is a Wednesday, so a part that starts today is not moved by the weekend rule. The
// flag says whether a card part is written as one entry with its number of instalments; here it is
// off.
const PlanSplitContext splitToday { QDate(2025, 3, 5), false };

// An empty start leaves startDate unset. That differs from a date that cannot be read, and the
// tests below expect different results for the two.
PlanPaymentPart splitPart(const QString& method, qint64 cents, int installments, const QString& start = {},
    const QString& frequency = QStringLiteral("monthly"))
{
    PlanPaymentPart part;
    part.method = method;
    part.amountCents = cents;
    part.installments = installments;
    part.frequency = frequency;
    if (!start.isEmpty())
        part.startDate = start;
    return part;
}

// An instalment without a date shows as a dash and is not skipped, so the length of the list still
// gives the number of instalments.
QStringList splitDueDays(const PlanPaymentPart& part, const PlanSplitContext& context = splitToday)
{
    QStringList days;
    for (const PlanInstallment& installment : simulatePlanPart(part, context))
        days.append(installment.dueDate.value_or(QStringLiteral("—")));
    return days;
}

} // namespace

TEST(PlanPaymentSplit, InstallmentAmountsShareTheRestAndTheLastTakesTheRemainder)
{
    // The free instalments share what the fixed ones leave, rounded down, and the last takes the
    // rest: 10 over 4 gives 2, 2, 2 and 4. With 5000 fixed out of 10000 the other two get 2500
    // each.
    const struct
    {
        const char* name;
        int count;
        // Keyed by the instalment's index from zero. Fixed amounts are kept even when they miss
        // the total: 12000 of 10000 leaves the others 0 and never a negative amount.
        QMap<int, qint64> fixed;
        qint64 total;
        QList<qint64> amounts;
    } cases[] = {
        { "three equal", 3, {}, 10000, { 3333, 3333, 3334 } },
        { "small total", 4, {}, 10, { 2, 2, 2, 4 } },
        { "first fixed", 3, { { 0, 5000 } }, 10000, { 5000, 2500, 2500 } },
        { "fixed past the total", 3, { { 0, 12000 } }, 10000, { 12000, 0, 0 } },
        { "all fixed", 2, { { 0, 100 }, { 1, 50 } }, 10000, { 100, 50 } },
        { "count below one", 0, {}, 700, { 700 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitInstallmentAmounts(c.count, c.fixed, c.total), c.amounts);
    }
}

TEST(PlanPaymentSplit, MonthlyInstallmentsFromThe31stKeepEveryMonthAndSkipWeekends)
{
    // Each date is counted from the start as given, before any weekend shift. From 31 May, moved
    // to 2 June, the next quarter is still 31 August, moved to 1 September, and not 2 September.
    const struct
    {
        const char* start;
        const char* frequency;
        int count;
        QStringList days;
    } cases[] = {
        // February gets its instalment on its last day; the months after are the 31st again.
        { "2025-01-31", "monthly", 4, { "2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30" } },
        // 29 February 2024 is a Thursday; 31 March 2024 a Sunday, so 1 April.
        { "2024-01-31", "monthly", 4, { "2024-01-31", "2024-02-29", "2024-04-01", "2024-04-30" } },
        // 31 May 2025 is a Saturday, 31 August a Sunday.
        { "2025-05-31", "quarterly", 2, { "2025-06-02", "2025-09-01" } },
        { "2025-03-01", "weekly", 3, { "2025-03-03", "2025-03-10", "2025-03-17" } },
        { "2025-01-31", "bimonthly", 2, { "2025-01-31", "2025-03-31" } },
        // 28 February 2026 is a Saturday.
        { "2025-08-31", "semiannual", 2, { "2025-09-01", "2026-03-02" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(splitDueDays(splitPart("pix", 40000, c.count, c.start, c.frequency)), c.days);
    }
}

TEST(PlanPaymentSplit, AnInstallmentPlanWithoutStartBeginsTodayAndABadStartHasNoDates)
{
    // The second instalment would fall on 5 April 2025, a Saturday, so it goes to Monday the 7th.
    EXPECT_EQ(splitDueDays(splitPart("pix", 20000, 2)), (QStringList { "2025-03-05", "2025-04-07" }));
    // The day is not in ISO form, so it is not guessed at; both instalments stay, without dates.
    EXPECT_EQ(splitDueDays(splitPart("pix", 20000, 2, "31/01/2025")), (QStringList { "—", "—" }));
    // A user's own date stays, weekend or not, until the part's dates change.
    PlanPaymentPart part = splitPart("pix", 20000, 2, "2025-03-10");
    // Index 1 is the second instalment, and 12 April 2025 is a Saturday, a day the weekend rule
    // would otherwise move.
    part.dateOverrides.insert(1, QStringLiteral("2025-04-12"));
    EXPECT_EQ(splitDueDays(part), (QStringList { "2025-03-10", "2025-04-12" }));
}

TEST(PlanPaymentSplit, PartsWriteOneEntryPerChargeWithoutEmptyKeys)
{
    PlanPaymentPart single = splitPart("pix", 50000, 1, "2025-03-08");
    single.bankAccountId = QStringLiteral("ba1");
    const PlanPaymentPart card = splitPart("cartao_credito", 30000, 3, "2025-03-05");
    const PlanPaymentPart later = splitPart("dinheiro", 20000, 1);
    // A part worth nothing writes no entry, whatever its number of instalments.
    const PlanPaymentPart nothing = splitPart("boleto", 0, 2);

    const JsonList withoutFlag = planEntriesFromParts({ single, card, later, nothing }, splitToday);
    // One entry for the single part, three for the card, one for the cash part and none for the
    // empty one.
    ASSERT_EQ(withoutFlag.size(), 5);
    // A single part keeps its day as typed, even on a Saturday.
    EXPECT_EQ(withoutFlag[0],
        (QJsonObject { { "method", "pix" }, { "amount_cents", 50000 }, { "due_date", "2025-03-08" },
            { "bank_account_id", "ba1" } }));
    EXPECT_EQ(withoutFlag[1],
        (QJsonObject { { "method", "cartao_credito" }, { "amount_cents", 10000 }, { "due_date", "2025-03-05" } }));
    // A single part without a start gets no "due_date" key at all; today is not filled in, unlike
    // for a part with instalments.
    EXPECT_EQ(withoutFlag[4], (QJsonObject { { "method", "dinheiro" }, { "amount_cents", 20000 } }));

    // With the flag on, the card's three charges become one entry for the full 30000 that carries
    // the count.
    const JsonList withFlag = planEntriesFromParts({ card }, { splitToday.today, true });
    ASSERT_EQ(withFlag.size(), 1);
    EXPECT_EQ(withFlag[0],
        (QJsonObject { { "method", "cartao_credito" }, { "amount_cents", 30000 }, { "due_date", "2025-03-05" },
            { "installments", 3 } }));
}

TEST(PlanPaymentSplit, ReopenedEntriesAreSinglePartsAndTheScheduleRunsByDate)
{
    // The part keys are numbered from this value: starting at 0, the third part is "p2".
    int key = 0;
    const QList<PlanPaymentPart> parts = planPartsFromEntries(
        { QJsonObject { { "method", "boleto" }, { "amount_cents", 10000 }, { "due_date", "2025-04-10" } },
            QJsonObject { { "amount_cents", 5000 } },
            QJsonObject { { "method", "cartao_credito" }, { "amount_cents", 9000 }, { "installments", 3 },
                { "due_date", "2025-03-01" } } },
        key);
    ASSERT_EQ(parts.size(), 3);
    // An entry saved without a method is reopened as pix.
    EXPECT_EQ(parts[1].method, "pix");
    EXPECT_EQ(parts[2].partKey, "p2");
    EXPECT_EQ(parts[2].installments, 3);
    const QList<PlanScheduleRow> rows = planSchedulePreview(parts, { splitToday.today, true });
    // The flag keeps the card's 3 instalments in one row, so there are as many rows as parts.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].dueDate, "2025-03-01");
    EXPECT_EQ(rows[1].dueDate, "2025-04-10");
    // A part without a date comes after the dated ones.
    EXPECT_FALSE(rows[2].dueDate.has_value());
    // The running sum follows the sorted order: 9000, then 19000, then 24000.
    EXPECT_EQ(rows[2].runningCents, 24000);
    // 10 May 2025 is a Saturday, hence the 12th as the last day. The amount is written with a
    // no-break space after "R$", and a plain space would fail the comparison.
    EXPECT_EQ(planPartSummary(splitPart("pix", 30000, 3, "2025-03-10"), splitToday),
        QStringLiteral("PIX · 3x mensal · R$\u00A0300,00 · 10/03/2025 → 12/05/2025"));
}

TEST(PlanPaymentSplit, ApprovingNeedsInstallmentsAddingUpToEachPartAndPartsToThePlan)
{
    PlanPaymentPart typed = splitPart("pix", 30000, 3, "2025-03-10");
    // With 5000 typed for the first, the two free instalments take 12500 each, so the part still
    // adds up to 30000.
    typed.amountOverrides.insert(0, 5000);
    const struct
    {
        const char* name;
        QList<PlanPaymentPart> parts;
        // Without a total the parts are not compared with the plan, but an amount of zero is still
        // refused.
        std::optional<qint64> total;
        bool accepted;
    } cases[] = {
        { "exactly the plan", { splitPart("pix", 60000, 1), splitPart("pix", 40000, 4, "2025-03-10") }, 100000, true },
        { "one cent short", { splitPart("pix", 99999, 1) }, 100000, false },
        { "one cent over", { splitPart("pix", 100001, 1) }, 100000, false },
        { "typed instalments add up", { typed }, 30000, true },
        { "no total to match", { splitPart("pix", 1000, 1) }, std::nullopt, true },
        { "nothing to pay", { splitPart("pix", 0, 1) }, std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function returns the problem as a text, so an empty optional means that the approval
        // may go on.
        EXPECT_EQ(!planApprovalPaymentsProblem(c.parts, c.total, splitToday).has_value(), c.accepted);
    }
    // Typed instalments that leave part of the amount out.
    typed.amountOverrides.insert(1, 5000);
    // Now all three are typed and none is free to take up the rest: they sum to 15000 against a
    // part of 30000.
    typed.amountOverrides.insert(2, 5000);
    EXPECT_EQ(planApprovalPaymentsProblem({ typed }, 30000, splitToday),
        QStringLiteral("As parcelas da parte 1 somam R$\u00A0150,00, mas a parte vale R$\u00A0300,00. Ajuste as "
                       "parcelas ou use \"Dividir igualmente\"."));
}
