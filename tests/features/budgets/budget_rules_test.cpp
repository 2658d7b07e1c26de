/*
 * Checks the money and wording rules behind budgets and revenue payments by calling plain
 * functions on forms, drafts and JSON, with no window or service. Amounts are whole cents
 * throughout; typed text is read first, then turned into totals, instalments and request bodies,
 * and stored JSON is turned back into labels, rows and open amounts. Many tests are tables of
 * cases run in a loop, with a trace naming the failing one. Rules that depend on the day take it
 * as an argument, so the fixed dates here give the same result whenever the tests run.
 */
#include "core/utils/money_text.h"
#include "features/budgets/models/budget_create_form.h"
#include "features/budgets/models/budget_edit_form.h"
#include "features/budgets/models/budget_record.h"
#include "features/budgets/models/budget_views.h"
#include "features/budgets/revenue_payment.h"

#include <QJsonArray>

#include <gtest/gtest.h>
#include <limits>

using namespace oravela;

namespace {

// A draft as typed by hand: no stored id and no procedure, which makes it a new item of the type
// "other" when it is sent.
BudgetItemDraft item(const QString& name, const QString& quantity, const QString& value)
{
    return BudgetItemDraft { .name = name, .quantity = quantity, .unitValue = value };
}

// Pulls the cents out of the splits in their order. A split without an amount would show up as 0
// and so fail a comparison, not go unnoticed.
QList<qint64> amounts(const QJsonArray& splits)
{
    QList<qint64> cents;
    for (const QJsonValue& split : splits)
        cents.append(split.toObject().value(u"amount_cents").toInteger());
    return cents;
}

// Nothing read and zero read are different results: "0" is a valid 0 percent, while an empty text
// gives no value. A thousands mark is not accepted, so "1.250,5" is refused, not read as some
// smaller number.
TEST(BudgetRules, PercentagesReadWithEitherDecimalMarkAndNeverPastAHundred)
{
    const struct
    {
        const char* typed;
        std::optional<double> percent;
    } cases[] = { { "12,5", 12.5 }, { "12.5", 12.5 }, { " 10 ", 10.0 }, { "100", 100.0 }, { "0", 0.0 },
        { "150", std::nullopt }, { "100,01", std::nullopt }, { "-5", std::nullopt }, { "1.250,5", std::nullopt },
        { "abc", std::nullopt }, { "", std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<Percent> read = readBudgetPercent(QString::fromUtf8(c.typed));
        // An ASSERT, because the line below reads the expected value and may do so only when both
        // sides have one.
        ASSERT_EQ(read.has_value(), c.percent.has_value());
        if (read) {
            EXPECT_DOUBLE_EQ(read->value(), *c.percent);
        }
    }
}

// Amount and error are checked together because a refused discount still yields an amount. A
// percentage over 100 is ignored and leaves the total at 10000, while a value over the total
// brings it down to 0. An empty text, or the kind "none" with text left in the field, is no
// discount and no error.
TEST(BudgetRules, DiscountsStayWithinTheTotalAndAnExcessIsRefused)
{
    const struct
    {
        qint64 total;
        BudgetDiscountKind kind;
        const char* typed;
        qint64 final;
        // In the first case 10 percent of 999 is 99.9, which rounds to 100 cents and leaves 899.
        bool refused;
    } cases[] = { { 999, BudgetDiscountKind::percentage, "10", 899, false },
        { 10000, BudgetDiscountKind::percentage, "12.5", 8750, false },
        { 10000, BudgetDiscountKind::percentage, "150", 10000, true },
        { 10000, BudgetDiscountKind::value, "R$ 30,00", 7000, false },
        { 10000, BudgetDiscountKind::value, "R$ 100,00", 0, false },
        { 10000, BudgetDiscountKind::value, "R$ 100,01", 0, true },
        { 10000, BudgetDiscountKind::none, "50", 10000, false },
        { 10000, BudgetDiscountKind::percentage, "", 10000, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(applyBudgetDiscount(c.total, c.kind, typed), c.final);
        EXPECT_EQ(budgetDiscountError(c.total, c.kind, typed).has_value(), c.refused);
    }
}

// Each part is the rounded share and the last takes what remains: 20000 in 3 is 6667, 6667 and
// 6666. If rounding up would use up the total too early, the share is rounded down: 9 in 6 would
// be 2 each, already 10 after five parts, so it becomes five of 1 and a last of 4.
TEST(BudgetRules, InstalmentsAreRoundedCentsWithTheRestLastAndNeverZero)
{
    const struct
    {
        qint64 total;
        int count;
        // The edges: 3 cents in 5 give only three parts, as no part may be 0; a count of 0 gives
        // one part with the whole amount; a total of 0 gives a single part of 0.
        QList<qint64> parts;
    } cases[] = { { 9, 6, { 1, 1, 1, 1, 1, 4 } }, { 20000, 3, { 6667, 6667, 6666 } }, { 10001, 2, { 5001, 5000 } },
        { 100000, 3, { 33333, 33333, 33334 } }, { 90000, 3, { 30000, 30000, 30000 } }, { 3, 5, { 1, 1, 1 } },
        { 500, 0, { 500 } }, { 0, 3, { 0 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(installmentParts(c.total, c.count), c.parts);
    }
    // 100 in 40 is 2.5 each. At 3 cents, 39 parts would take 117, so they are 2 cents each, 78
    // together, and the last one carries the other 22.
    const QList<qint64> forty = installmentParts(100, 40);
    EXPECT_EQ(forty.size(), 40);
    EXPECT_EQ(forty.first(), 2);
    EXPECT_EQ(forty.last(), 22);
    // A count beyond the limit is cut to it, so a mistyped number cannot produce thousands of
    // rows.
    EXPECT_EQ(installmentParts(1'000'000, 5000).size(), maxBudgetInstallments);
}

// Only the first problem is reported, so each step below mends the one just seen and uncovers the
// next: name, items, total, instalments, discount. Changing the order of the checks changes which
// message the user meets first.
TEST(BudgetRules, TheFormSaysWhatIsMissingInOrder)
{
    BudgetCreateForm form;
    EXPECT_EQ(budgetFormProblem(form)->message, QStringLiteral("Informe o nome do orçamento"));
    form.name = QStringLiteral("  Clareamento ");
    EXPECT_EQ(
        budgetFormProblem(form)->message, QStringLiteral("Preencha ao menos um item com nome, quantidade e valor"))
        << "an item with only the default quantity is no item";
    // A name and a quantity without a value make a started item, which is reported by its name
    // instead of being dropped.
    form.items = { item(QStringLiteral("Moldeira"), QStringLiteral("1"), {}) };
    EXPECT_EQ(budgetFormProblem(form)->message,
        QStringLiteral("Complete o item \"Moldeira\": procedimento ou nome, quantidade e valor (use 0,00 se não for "
                       "cobrado)"));
    // A typed "0,00" does complete the item, since an item may be free, but a budget whose whole
    // total is zero is still refused.
    form.items = { item(QStringLiteral("Moldeira"), QStringLiteral("1"), QStringLiteral("0,00")) };
    EXPECT_EQ(budgetFormProblem(form)->message, QStringLiteral("Informe ao menos um item com valor válido"));
    EXPECT_EQ(budgetFormProblem(form)->field, BudgetFormProblem::Field::total);
    // The new item has a value, so the total is no longer the trouble; its quantity of 0 sends the
    // problem back to the items, which are checked earlier.
    form.items.append(item(QStringLiteral("Sessão"), QStringLiteral("0"), QStringLiteral("R$ 10,00")));
    EXPECT_EQ(budgetFormProblem(form)->field, BudgetFormProblem::Field::items) << "a quantity of 0 is incomplete";
    form.items.last().quantity = QStringLiteral("3");
    // The count matters only for a payment type that takes instalments, so the type is set
    // together with the bad count.
    form.paymentType = QStringLiteral("boleto");
    form.installmentsText = QStringLiteral("0");
    EXPECT_EQ(budgetFormProblem(form)->field, BudgetFormProblem::Field::installments);
    form.installmentsText = QStringLiteral("2");
    form.discountKind = BudgetDiscountKind::percentage;
    // The instalments are right by now, so the discount, checked last, is the only thing left to
    // refuse.
    form.discountText = QStringLiteral("150");
    EXPECT_EQ(budgetFormProblem(form)->field, BudgetFormProblem::Field::discount);
    form.discountText = QStringLiteral("12,5");
    EXPECT_FALSE(budgetFormProblem(form));
}

// Follows one form through two payment types. The typed count and first due day stay in the form
// both times, and the type alone decides whether they reach the body.
TEST(BudgetRules, TheBodyCarriesOnlyValidItemsAndThePaymentKeysItsTypeTakes)
{
    BudgetCreateForm form;
    form.name = QStringLiteral(" Clareamento ");
    // A full item, an untouched one that must vanish from the body, and one with no typed name,
    // which takes its name from the procedure.
    form.items
        = { item(QStringLiteral("Moldeira"), QStringLiteral("2"), QStringLiteral("R$ 150,00")), BudgetItemDraft {},
              BudgetItemDraft { .quantity = QStringLiteral("1"),
                  .unitValue = QStringLiteral("R$ 99,90"),
                  .procedureId = QStringLiteral("7"),
                  .procedureName = QStringLiteral("Clareamento ") } };
    form.discountKind = BudgetDiscountKind::value;
    form.discountText = QStringLiteral("R$ 9,90");
    form.paymentType = QStringLiteral("cash");
    form.installmentsText = QStringLiteral("3");
    form.firstDueDate = QDate(2027, 1, 10);
    form.validUntil = QDate(2027, 1, 15);
    QJsonObject body = budgetCreateBody(form);
    EXPECT_EQ(body.value(u"budget_name").toString(), QStringLiteral("Clareamento"));
    // 2 × 15000 + 1 × 9990 = 39990 cents; less the discount of 990 it is 39000.
    EXPECT_EQ(body.value(u"total_value_cents").toInteger(), 39990);
    EXPECT_EQ(body.value(u"final_value_cents").toInteger(), 39000);
    EXPECT_EQ(body.value(u"discount_value_cents").toInteger(), 990);
    EXPECT_EQ(body.value(u"valid_until").toString(), QStringLiteral("2027-01-15"));
    EXPECT_FALSE(body.contains(u"installments_count")) << "cash takes no instalments";
    EXPECT_FALSE(body.contains(u"first_due_date"));
    const QJsonArray items = body.value(u"items").toArray();
    ASSERT_EQ(items.size(), 2);
    // Whole objects are compared, so an extra key would fail too. The procedure's name is trimmed,
    // its id "7" goes out as a number, and having a procedure makes the item's type "procedure".
    EXPECT_EQ(items.at(1).toObject(),
        (QJsonObject { { "item_name", "Clareamento" }, { "item_type", "procedure" }, { "procedure_id", 7 },
            { "quantity", 1 }, { "unit_value_cents", 9990 } }));

    // The same form now pays by card in instalments, so the count and the first day that were held
    // back for cash have to appear.
    form.paymentType = QStringLiteral("card_installments");
    form.discountKind = BudgetDiscountKind::percentage;
    form.discountText = QStringLiteral("12.5");
    body = budgetCreateBody(form);
    EXPECT_EQ(body.value(u"installments_count").toInt(), 3);
    EXPECT_EQ(body.value(u"first_due_date").toString(), QStringLiteral("2027-01-10"));
    EXPECT_DOUBLE_EQ(body.value(u"discount_percentage").toDouble(), 12.5);
    // 12.5 percent of 39990 is 4998.75, rounded to 4999, which leaves 34991.
    EXPECT_EQ(body.value(u"final_value_cents").toInteger(), 34991);
}

// The edit page sends the whole budget: every item names its procedure, null when it has none; only the
// items added on the page say their type, and only stored ones their id.
TEST(BudgetRules, EveryEditedItemCarriesItsProcedureAndOnlyStoredOnesTheirId)
{
    BudgetEditForm form;
    form.name = QStringLiteral("Fisioterapia");
    BudgetItemDraft stored = item(QStringLiteral("Sessão"), QStringLiteral("2"), QStringLiteral("R$ 100,00"));
    // The stored id is the only thing that separates the two items' treatment: with it the body
    // names an id, without it a type.
    stored.storedId = QStringLiteral("11");
    form.items = { stored, item(QStringLiteral("Moldeira"), QStringLiteral("1"), QStringLiteral("R$ 50,00")) };
    const QJsonArray items = budgetEditBody(form, QStringLiteral("Ajuste")).value(u"items").toArray();
    ASSERT_EQ(items.size(), 2);
    // The default QJsonValue is null, so the key must be there with a null in it; leaving it out
    // would make the objects unequal.
    EXPECT_EQ(items.at(0).toObject(),
        (QJsonObject { { "id", 11 }, { "item_name", "Sessão" }, { "procedure_id", QJsonValue() }, { "quantity", 2 },
            { "unit_value_cents", 10000 } }));
    EXPECT_EQ(items.at(1).toObject(),
        (QJsonObject { { "item_name", "Moldeira" }, { "item_type", "other" }, { "procedure_id", QJsonValue() },
            { "quantity", 1 }, { "unit_value_cents", 5000 } }));
}

// The label also looks at the acceptance dates, while the tone and the right to delete come from
// the status alone: a refused budget reads differently but is still gold and deletable, like a
// pending one.
TEST(BudgetRules, LabelsFollowStatusAndAcceptance)
{
    const struct
    {
        QJsonObject budget;
        const char* label;
        BadgeTone tone;
        // The first and last cases look alike but differ here. A budget with no status counts as
        // pending and may be deleted; an unrecognised status is shown as "Pendente" yet may not.
        bool deletable;
    } cases[] = { { {}, "Pendente", BadgeTone::gold, true },
        { { { "status", "pending" }, { "acceptance_sent_at", "2026-12-10T10:00:00Z" } }, "Aguardando aceite",
            BadgeTone::gold, true },
        { { { "status", "pending" }, { "refused_at", "2026-12-10T10:00:00Z" } }, "Recusado pelo paciente",
            BadgeTone::gold, true },
        { { { "status", "approved" }, { "accepted_at", "2026-12-10T10:00:00Z" } }, "Aceito pelo paciente",
            BadgeTone::success, false },
        { { { "status", "paid" } }, "Quitado", BadgeTone::sage, false },
        { { { "status", "cancelled" } }, "Cancelado", BadgeTone::danger, true },
        { { { "status", "archived" } }, "Pendente", BadgeTone::gold, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(budgetDisplayStatusLabel(c.budget), QString::fromUtf8(c.label));
        EXPECT_EQ(budgetStatusTone(budgetStatus(c.budget)), c.tone);
        EXPECT_EQ(budgetStatusAllowsDelete(budgetStatus(c.budget)), c.deletable);
    }
    EXPECT_EQ(budgetPaymentLabel(QJsonValue("pix")), QStringLiteral("À vista"));
    EXPECT_EQ(budgetPaymentLabel(QJsonValue("recurring_pix")), QStringLiteral("PIX recorrente"));
}

// The records leave out fields on purpose, because the filter has to cope with what is missing:
// three have no status, two no payment type and one no creation date.
TEST(BudgetRules, TheListFiltersBySearchAndStatusNewestFirst)
{
    const JsonList budgets { { { "id", 1 }, { "budget_name", "Botox facial" },
                                 { "created_at", "2026-12-01T10:00:00Z" } },
        { { "id", 2 }, { "budget_name", "Aparelho" }, { "payment_type", "card_installments" }, { "status", "approved" },
            { "created_at", "2026-12-05T10:00:00Z" } },
        { { "id", 3 }, { "budget_name", "Limpeza" }, { "payment_type", "boleto" },
            { "items", QJsonArray { QJsonObject { { "label", "Profilaxia" } } } } },
        { { "id", 4 }, { "budget_name", "Clareamento" }, { "created_at", "2026-12-10T10:00:00Z" } } };
    // Puts the kept ids into one text in their order, so one comparison checks both what was kept
    // and how it was sorted.
    const auto ids = [](const JsonList& list) {
        QStringList kept;
        for (const QJsonObject& budget : list)
            kept.append(jsonIdAsString(budget.value(u"id")).value_or(QString()));
        return kept.join(u',');
    };
    // Without a filter all four stay, the latest creation first; the one without a date goes last.
    EXPECT_EQ(ids(filterBudgets(budgets, {}, std::nullopt)), QStringLiteral("4,2,1,3"));
    EXPECT_EQ(ids(filterBudgets(budgets, QStringLiteral("  BOTOX "), std::nullopt)), QStringLiteral("1"));
    EXPECT_EQ(ids(filterBudgets(budgets, QStringLiteral("cartão"), std::nullopt)), QStringLiteral("2"));
    // The search also reads the payment's label as shown. Budgets 4 and 1 have no payment type and
    // are labelled "À vista", so this finds them.
    EXPECT_EQ(ids(filterBudgets(budgets, QStringLiteral("à vista"), std::nullopt)), QStringLiteral("4,1"));
    // The word is in no budget name here; it is found in the label of one of the budget's items.
    EXPECT_EQ(ids(filterBudgets(budgets, QStringLiteral("profilaxia"), std::nullopt)), QStringLiteral("3"));
    // Budgets 4, 1 and 3 carry no status at all and count as pending; the approved one drops out.
    EXPECT_EQ(ids(filterBudgets(budgets, {}, QStringLiteral("pending"))), QStringLiteral("4,1,3"));
}

TEST(BudgetRules, TheScheduleDatesInstalmentsFromTheFirstAndOverdueStartsTheDayAfter)
{
    const QDate today(2026, 12, 16);
    // With no receivables the rows are worked out from the final value and the count: 10000 in 4
    // gives 2500 each.
    QList<BudgetRow> rows = budgetScheduleRows(
        { { "final_value_cents", 10000 }, { "installments_count", 4 }, { "first_due_date", "2025-01-31" } }, today);
    ASSERT_EQ(rows.size(), 4);
    QStringList dates;
    for (const BudgetRow& row : rows)
        dates.append(row.date + u' ' + row.amount);
    // Each date is counted from the first one and not from the row before. From 31 January,
    // February is shortened to the 28th, but March is back on the 31st; stepping from February
    // would have given the 28th again.
    EXPECT_EQ(dates.join(u'|'),
        QStringLiteral("31/01/2025 %1|28/02/2025 %1|31/03/2025 %1|30/04/2025 %2")
            .arg(formatCents(2500), formatCents(2500)));
    // The first day is long past on the given today, yet a planned row is never shown as overdue,
    // because no receivable stands behind it.
    EXPECT_EQ(rows.first().badge, QStringLiteral("Prevista"));

    // Set around a today of 16 December: number 2 was due the day before, number 3 is due on the
    // day, and number 4 is long past but partly paid, which wins over being overdue.
    const QJsonArray receivables { QJsonObject { { "installment_number", 1 }, { "amount_cents", 5000 },
                                       { "status", "paid" }, { "due_date", "2026-11-16" } },
        QJsonObject { { "installment_number", 2 }, { "amount_cents", 5000 }, { "status", "pending" },
            { "due_date", "2026-12-15" } },
        QJsonObject { { "installment_number", 3 }, { "amount_cents", 5000 }, { "status", "pending" },
            { "due_date", "2026-12-16" } },
        QJsonObject { { "installment_number", 4 }, { "amount_cents", 5000 }, { "status", "partial" },
            { "paid_cents", 2500 }, { "due_date", "2026-01-01" } } };
    rows = budgetScheduleRows({ { "receivables", receivables } }, today);
    QStringList badges;
    for (const BudgetRow& row : rows)
        badges.append(row.badge);
    EXPECT_EQ(badges,
        (QStringList { QStringLiteral("Paga"), QStringLiteral("Vencida"), QStringLiteral("Pendente"),
            QStringLiteral("Parcial · pago ") + formatCents(2500) }))
        << "due today is not overdue yet";
    // Hidden prices are masked in both places an amount can show: the row's own amount and the
    // paid part inside the badge.
    rows = budgetScheduleRows({ { "receivables", receivables }, { "prices_hidden", true } }, today);
    EXPECT_EQ(rows.last().amount, QStringLiteral("****"));
    EXPECT_EQ(rows.last().badge, QStringLiteral("Parcial · pago ****"));
}

// Done sessions come first, then the appointments still to account for. The completed appointment
// is already among the 3 done ones and adds no row, so 3 done, 1 cancelled and 1 scheduled fill
// the quantity of 5.
TEST(BudgetRules, SessionRowsAccountForDoneSessionsAppointmentsAndWhatIsLeft)
{
    const QJsonArray appointments { QJsonObject { { "status", "completed" } },
        QJsonObject { { "status", "cancelled" } }, QJsonObject { { "status", "scheduled" } } };
    QList<BudgetRow> rows
        = itemSessionRows({ { "quantity", 5 }, { "sessions_completed", 3 }, { "appointments", appointments } });
    QStringList badges;
    for (const BudgetRow& row : rows)
        badges.append(row.badge);
    EXPECT_EQ(badges, (QStringList { "Realizada", "Realizada", "Realizada", "Cancelada", "Agendada" }));
    // With no appointments and nothing done, there is still a row for each session bought.
    EXPECT_EQ(itemSessionRows({ { "quantity", 5 } }).size(), 5);
    // The quantity is no upper limit: three appointments on an item of 2 all keep their row.
    EXPECT_EQ(itemSessionRows({ { "quantity", 2 }, { "appointments", appointments } }).size(), 3);
}

// The lowest number alone doesn't decide. Number 1 is paid, number 0 is in review and so not open,
// and the other number 1 belongs to another budget. A partly paid entry is open, and a budget id
// matches whether stored as a number or as text, so "c" wins.
TEST(BudgetRules, TheNextOpenEntryIsTheLowestOpenInstalmentOfTheBudget)
{
    const JsonList entries { { { "id", "a" }, { "budget_id", 5 }, { "status", "paid" }, { "installment_number", 1 } },
        { { "id", "b" }, { "budget_id", 5 }, { "status", "pending" }, { "installment_number", 3 } },
        { { "id", "c" }, { "budget_id", "5" }, { "status", "partial" }, { "installment_number", 2 } },
        { { "id", "d" }, { "budget_id", 6 }, { "status", "pending" }, { "installment_number", 1 } },
        { { "id", "e" }, { "budget_id", 5 }, { "status", "in_review" }, { "installment_number", 0 } } };
    EXPECT_EQ(nextOpenBudgetEntry(entries, QStringLiteral("5"))->value(u"id").toString(), QStringLiteral("c"));
    EXPECT_FALSE(nextOpenBudgetEntry(entries, QStringLiteral("9")));
}

// The same rounding as for a budget's instalments, reached through the typed form: 100 in 6 is
// 16.67, so five parts of 17 make 85 and the last is 15. Three cents in 6 give only three parts.
TEST(RevenuePayment, SimpleModeRoundsEachInstalmentAndNeverLeavesOneZeroOrNegative)
{
    const QDate today(2026, 12, 16);
    const struct
    {
        qint64 total;
        const char* count;
        QList<qint64> parts;
    } cases[] = { { 9, "6", { 1, 1, 1, 1, 1, 4 } }, { 20000, " 3 ", { 6667, 6667, 6666 } },
        { 10000, "3", { 3333, 3333, 3334 } }, { 100, "6", { 17, 17, 17, 17, 17, 15 } }, { 3, "6", { 1, 1, 1 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        RevenuePaymentData data;
        data.method = QStringLiteral("credit_card");
        data.installmentsText = QString::fromUtf8(c.count);
        EXPECT_EQ(amounts(buildRevenuePaymentSplits(data, c.total, today)), c.parts);
        EXPECT_EQ(revenuePaymentTypeFor(data), QStringLiteral("card_installments"));
    }
    RevenuePaymentData forty;
    forty.method = QStringLiteral("boleto");
    forty.installmentsText = QStringLiteral("40");
    const QList<qint64> parts = amounts(buildRevenuePaymentSplits(forty, 100, today));
    EXPECT_EQ(parts.size(), 40);
    EXPECT_TRUE(std::ranges::all_of(parts, [](qint64 cents) { return cents >= 1; }));
    // The start value is 64-bit so that the sum is too. Together with the check above it shows
    // that no cent is lost when small parts are evened out.
    EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), qint64(0)), 100);
}

TEST(RevenuePayment, TypesDatesAndCompleteness)
{
    const QDate today(2026, 12, 16);
    RevenuePaymentData data;
    data.method = QStringLiteral("dinheiro");
    // Cash ignores the count left in the field: the type stays "cash" and a single split holds the
    // whole 9000.
    data.installmentsText = QStringLiteral("3");
    EXPECT_EQ(revenuePaymentTypeFor(data), QStringLiteral("cash"));
    EXPECT_EQ(amounts(buildRevenuePaymentSplits(data, 9000, today)), QList<qint64> { 9000 });
    data.method = QStringLiteral("pix");
    data.installmentsText = QStringLiteral("4");
    EXPECT_EQ(revenuePaymentTypeFor(data), QStringLiteral("recurring_pix"));
    data.setFirstDueDate(QDate(2025, 1, 31));
    // Overrides are keyed from 0, so 2 is the third instalment. Only that date moves; the fourth
    // is still counted from the first day, giving 30 April.
    data.dueDateOverrides.insert(2, QDate(2025, 3, 10));
    QJsonArray splits = buildRevenuePaymentSplits(data, 10000, today);
    QStringList dates;
    for (const QJsonValue& split : splits)
        dates.append(split.toObject().value(u"due_date").toString());
    EXPECT_EQ(dates, (QStringList { "2025-01-31", "2025-02-28", "2025-03-10", "2025-04-30" }));
    // Setting the first day drops the dates changed by hand, even when the day is the same as
    // before. An override therefore has to be inserted after this call.
    data.setFirstDueDate(QDate(2025, 1, 31));
    EXPECT_TRUE(data.dueDateOverrides.isEmpty());

    data.method = QStringLiteral("credit_card");
    // When the card's receivables are handled as such, the amount is not divided here: one split
    // carries the count of 4 in its own field.
    data.cardReceivables = true;
    splits = buildRevenuePaymentSplits(data, 10000, today);
    ASSERT_EQ(splits.size(), 1);
    EXPECT_EQ(splits.first().toObject().value(u"installments").toInt(), 4);

    EXPECT_FALSE(revenuePaymentComplete(data, 0));
    // Changing to hybrid mode makes the first split itself, and the lines below edit that one.
    data.setMode(QStringLiteral("hybrid"), today);
    ASSERT_EQ(data.splits.size(), 1);
    EXPECT_EQ(revenuePaymentTypeFor(data), QStringLiteral("mixed"));
    data.splits.first().method = QStringLiteral("pix");
    // The splits may miss the total by one cent: 9999 against 10000 is complete, 9998 is not.
    data.splits.first().amountText = QStringLiteral("R$ 99,99");
    EXPECT_TRUE(revenuePaymentComplete(data, 10000));
    data.splits.first().amountText = QStringLiteral("R$ 99,98");
    EXPECT_FALSE(revenuePaymentComplete(data, 10000));
    // A split without a method still goes into the result, with the method as an explicit null.
    data.splits.first().method.reset();
    EXPECT_TRUE(buildRevenuePaymentSplits(data, 10000, today).first().toObject().value(u"method").isNull());
    EXPECT_EQ(revenueMethodLabel(std::nullopt), QStringLiteral("—"));
    EXPECT_EQ(revenueMethodLabel(QStringLiteral("bank_transfer")), QStringLiteral("Transferência"));
    // The dot only groups thousands and the comma marks the cents, so this is 1234 × 100 + 56.
    EXPECT_EQ(parseCurrencyCents(QStringLiteral("R$ 1.234,56")), 123456);
}

// A typed count is read the same way in both modes: blanks around it are fine, zero, nothing or a word is no
// count; a hybrid form sends its count only for a card paid in two or more.
TEST(RevenuePayment, TypedCountsAreReadAlikeAndAFormSendsOnlyACardsRealCount)
{
    const QDate today(2026, 12, 16);
    const struct
    {
        const char* text;
        std::optional<int> count;
    } counts[] = { { " 3 ", 3 }, { "0", std::nullopt }, { "", std::nullopt }, { "três", std::nullopt },
        { "-2", std::nullopt }, { "1", 1 } };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.text);
        RevenuePaymentData data;
        data.method = QStringLiteral("pix");
        data.installmentsText = QString::fromUtf8(c.text);
        EXPECT_EQ(data.simpleInstallments(), c.count);
        // No readable count is treated as one payment, so instalments begin at 2.
        EXPECT_EQ(data.simpleHasInstallments(), c.count.value_or(1) >= 2);
    }
    const struct
    {
        const char* method;
        const char* text;
        std::optional<int> sent;
    } forms[] = { { "credit_card", "1", std::nullopt }, { "credit_card", "", std::nullopt },
        { "credit_card", " 4 ", 4 }, { "pix", "4", std::nullopt }, { "boleto", "2", std::nullopt } };
    for (const auto& f : forms) {
        SCOPED_TRACE(std::string(f.method) + " " + f.text);
        RevenuePaymentData data;
        // The mode comes first because it creates the split that the next lines fill in.
        data.setMode(QStringLiteral("hybrid"), today);
        data.splits.first().method = QString::fromUtf8(f.method);
        data.splits.first().amountText = QStringLiteral("R$ 50,00");
        data.splits.first().installmentsText = QString::fromUtf8(f.text);
        const QJsonObject split = buildRevenuePaymentSplits(data, 5000, today).first().toObject();
        EXPECT_EQ(split.value(u"amount_cents").toInteger(), 5000);
        // No date was chosen, so the split falls due on the day passed in.
        EXPECT_EQ(split.value(u"due_date").toString(), QStringLiteral("2026-12-16"));
        EXPECT_FALSE(split.contains(u"bank_account_id"));
        EXPECT_EQ(split.contains(u"installments"), f.sent.has_value());
        if (f.sent)
            EXPECT_EQ(split.value(u"installments").toInt(), *f.sent);
    }
}

} // namespace

// The open amount is the total less what was paid, held between 0 and the largest 64-bit number.
// Paid 70000 of 50000 gives 0, not -20000. The largest total less -1 would pass the top of the
// range, so it stays at the largest, and the smallest total less the largest payment ends at 0 and
// does not wrap around.
TEST(BudgetRules, WhatIsOpenOnHugeReceivablesStaysTheLargestAmount)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 least = std::numeric_limits<qint64>::min();
    const struct
    {
        qint64 total;
        qint64 paid;
        qint64 open;
    } cases[] = {
        { 50000, 20000, 30000 },
        { 50000, 70000, 0 },
        { most, -1, most },
        { most, least, most },
        { least, most, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 less %2").arg(c.total).arg(c.paid).toStdString());
        // JSON values built from 64-bit integers keep them whole, so the extremes reach the
        // function exactly and are not rounded as a double would be.
        const QJsonObject budget { { "receivable_total_cents", c.total }, { "receivable_paid_cents", c.paid } };
        EXPECT_EQ(budgetOpenCents(budget), c.open);
    }
}
