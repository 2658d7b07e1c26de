// The financial feature's rules without widgets: the expense plan and its checks, the expense bodies, the
// schedule's filters, order, selection, actions and links, the payment notes and bodies, the notices'
// texts, the assistant's conversation and the bank suggestions.

#include "core/api/request_failure.h"
#include "core/time/clinic_clock.h"
#include "features/financial/models/brazilian_banks.h"
#include "features/financial/models/expense_installment_plan.h"
#include "features/financial/models/expense_payload.h"
#include "features/financial/models/expense_payment_rules.h"
#include "features/financial/models/financial_ai_conversation.h"
#include "features/financial/models/financial_notice_rules.h"
#include "features/financial/models/financial_schedule_rules.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/models/schedule_range.h"
#include "features/financial/models/schedule_row_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <any>
#include <gtest/gtest.h>
#include <stdexcept>
#include <tuple>

using namespace oravela;

namespace {

// Text that does not parse, or is not an object, yields an empty object and no error, so a slip in
// a test's literal shows up as an entry without fields.
QJsonObject modelsEntry(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// The list has one item per array element, since an element that is not an object becomes an empty
// one. Row positions in a literal are therefore positions in the list.
JsonList modelsEntries(const char* json)
{
    JsonList list;
    for (const QJsonValue& value : QJsonDocument::fromJson(QByteArray(json)).array())
        list.append(value.toObject());
    return list;
}

// A row without a text id adds an empty string and is not skipped, so comparing the result checks
// the order and the number of rows as well as which ones they are.
QStringList modelsIds(const JsonList& rows)
{
    QStringList ids;
    for (const QJsonObject& row : rows)
        ids.append(row.value(u"id").toString());
    return ids;
}

// The day is handed to the rules as an argument, which keeps "overdue" and "open" independent of
// the machine's date: a bill due on the 15th is late here, one due on the 16th is not.
const QDate modelsToday(2026, 12, 16);

// A clinic three hours behind UTC, at 22:30 on the 16th there (01:30 on the 17th in UTC).
struct ModelsClock
{
    ClinicClock clock;
    ModelsClock()
    {
        // The offset is in minutes: 01:30 UTC less 180 minutes is 22:30 on the day before. A rule
        // that took the UTC day would answer the 17th, and the tests using this clock would catch
        // it.
        clock.setOffsetMinutes(-180);
        // The source returns the same instant on every call, so time stands still for the whole
        // test and no expected text can change while it runs.
        clock.setInstantSource([] { return QDateTime(QDate(2026, 12, 17), QTime(1, 30), Qt::UTC); });
    }
};

} // namespace

// Every instalment gets the whole-cent quotient and the last one also takes the remainder: 20000
// in 3 is 6666 with 2 left over, hence 6668 at the end. Due days are counted in months from the
// first day, not from the previous instalment. From 31 January that gives 28 February and then 31
// March, where counting on from February would have stuck at the 28th.
TEST(ExpensePlan, SplitsWholeCentsAndDatesEachInstalmentFromTheFirst)
{
    const struct
    {
        qint64 total;
        int count;
        QDate first;
        QList<qint64> cents;
        // Must be as long as the list of cents, because the loop below reads both with the same
        // index and compares only the cents' length with the plan's.
        QList<QDate> days;
    } cases[] = {
        { 20000, 3, QDate(2027, 1, 31), { 6666, 6666, 6668 },
            { QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31) } },
        { 1000, 3, QDate(2024, 1, 31), { 333, 333, 334 },
            { QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 31) } },
        { 1000, 6, QDate(2025, 1, 31), { 166, 166, 166, 166, 166, 170 },
            { QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31), QDate(2025, 4, 30), QDate(2025, 5, 31),
                QDate(2025, 6, 30) } },
        { 10000, 2, QDate(2024, 2, 29), { 5000, 5000 }, { QDate(2024, 2, 29), QDate(2024, 3, 29) } },
        { 3, 2, QDate(2025, 12, 31), { 1, 2 }, { QDate(2025, 12, 31), QDate(2026, 1, 31) } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in %2").arg(row.total).arg(row.count).toStdString());
        const QList<ExpenseInstallment> plan = proposeExpenseInstallments(row.total, row.count, row.first);
        // Stops the test on a wrong length, since the loop would otherwise read past the end of
        // the expected lists.
        ASSERT_EQ(plan.size(), row.cents.size());
        qint64 sum = 0;
        for (int index = 0; index < plan.size(); ++index) {
            EXPECT_EQ(plan.at(index).cents, row.cents.at(index));
            EXPECT_EQ(plan.at(index).dueDate, row.days.at(index));
            EXPECT_GE(plan.at(index).cents, 0);
            sum += plan.at(index).cents;
        }
        // The rounding may move cents between rows but must not create or lose any: 166 five times
        // and 170 once is 1000 again.
        EXPECT_EQ(sum, row.total);
    }
}

// An unusable input gives an empty plan, so a caller can propose rows while the form is half
// filled. One instalment counts as unusable too, because a plan starts at two.
TEST(ExpensePlan, NoRowsForAnUnusableCountTotalOrDate)
{
    EXPECT_TRUE(proposeExpenseInstallments(1000, 1, QDate(2026, 1, 1)).isEmpty());
    EXPECT_TRUE(proposeExpenseInstallments(1000, 0, QDate(2026, 1, 1)).isEmpty());
    EXPECT_TRUE(proposeExpenseInstallments(0, 3, QDate(2026, 1, 1)).isEmpty());
    EXPECT_TRUE(proposeExpenseInstallments(-300, 3, QDate(2026, 1, 1)).isEmpty());
    EXPECT_TRUE(proposeExpenseInstallments(1000, 3, std::nullopt).isEmpty());
    // The limit itself is allowed and one more is not, as this line and the next check from both
    // sides.
    EXPECT_TRUE(proposeExpenseInstallments(1000, maxExpenseInstallments + 1, QDate(2026, 1, 1)).isEmpty());
    EXPECT_EQ(
        proposeExpenseInstallments(1000, maxExpenseInstallments, QDate(2026, 1, 1)).size(), maxExpenseInstallments);
    // Spaces around the number are accepted, but the rest must be a number from end to end: "1a"
    // gives the fallback 0, not the 1 it starts with.
    EXPECT_EQ(wholeNumberOr(QStringLiteral(" 12 "), 0), 12);
    EXPECT_EQ(wholeNumberOr(QString(), 1), 1);
    EXPECT_EQ(wholeNumberOr(QStringLiteral("1a"), 0), 0);
}

// The rows also fix the order of the checks. A count outside the limits is reported first, even
// with no rows at all; then a row without a value; and the sum comes last. The rows 500, 0 and 500
// add up to the total of 1000 and are still refused for the zero.
TEST(ExpensePlan, SavingChecksCountValuesAndSum)
{
    const struct
    {
        QList<qint64> rows;
        qint64 total;
        int count;
        std::optional<QString> message;
        // Tells a sum that does not match from the other problems: of the rows here, 500 and 400
        // against 1000 is the one that warns.
        bool warning;
    } cases[] = {
        { {}, 1000, 1, "Informe pelo menos 2 parcelas.", false },
        { { 1000 }, 1000, 1, "Informe pelo menos 2 parcelas.", false },
        { { 500, 0, 500 }, 1000, 3, "Toda parcela precisa de um valor.", false },
        { { 500, 400 }, 1000, 2,
            "As parcelas somam R$\u00a09,00 e o total é R$\u00a010,00. Ajuste uma parcela ou o valor "
            "total.",
            true },
        { { 500, 500 }, 1000, 2, std::nullopt, false },
        { {}, 1000, maxExpenseInstallments + 1, "Divida em no máximo 120 parcelas.", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message.value_or("ok").toStdString());
        const std::optional<ExpensePlanProblem> problem = expensePlanProblem(row.rows, row.total, row.count);
        // Comparing optionals checks both that a problem exists and what it says, so the valid
        // plan, with no message, passes just when no problem comes back.
        EXPECT_EQ(problem ? std::optional(problem->message) : std::nullopt, row.message);
        if (problem) {
            EXPECT_EQ(problem->warning, row.warning);
        }
    }
    EXPECT_EQ(expensePlanSumLine({ 500, 500 }, 1000).text, QStringLiteral("Parcelas somam R$\u00a010,00."));
    // 500 and 600 make 1100, so the line names both the sum and the total and raises the mismatch
    // flag. The matching case above gives the sum alone.
    const ExpensePlanSumLine off = expensePlanSumLine({ 500, 600 }, 1000);
    EXPECT_TRUE(off.mismatch);
    EXPECT_EQ(off.text, QStringLiteral("Parcelas somam R$\u00a011,00 — o total é R$\u00a010,00."));
}

// Follows one set of form values through the plain body, an edited body and the bodies that add a
// plan, receipts or a recurrence. The later parts reuse the same values, so a change to them at
// the top moves several expectations below.
TEST(ExpenseBody, KeysOfANewAndAnEditedExpense)
{
    ExpenseFormValues values;
    values.categoryId = QStringLiteral("fc13");
    values.description = QStringLiteral("  Energia  ");
    values.amountCents = 20000;
    values.dueDate = QDate(2027, 1, 31);
    values.supplier = QStringLiteral(" Companhia de Energia ");
    // Text made of spaces counts as not filled in: the notes go out as null, while the description
    // and the supplier are sent trimmed.
    values.notes = QStringLiteral("  ");
    values.reminder = true;
    // With the reminder on, an empty number of days is sent as 0, which is why the key is expected
    // even though nothing was typed.
    values.reminderDaysText = QString();
    // Whole objects are compared, so a key that is added, dropped or renamed fails here, and so
    // does a null replaced by a missing key.
    EXPECT_EQ(expenseEntryBody(values), modelsEntry(R"({"category_id": "fc13", "description": "Energia",
        "amount_cents": 20000, "due_date": "2027-01-31", "payment_method": null, "bank_account_id": null,
        "supplier": "Companhia de Energia", "classification": null, "notes": null, "is_tax_deductible": false,
        "reminder_enabled": true, "reminder_days_before": 0})"));

    ExpenseFormValues hidden = values;
    // A missing amount leaves the key out and does not send null, so the body says nothing about
    // the value at all.
    hidden.amountCents.reset();
    // Switching the reminder off drops the number of days from the body, in contrast to the 0 sent
    // above while it was on.
    hidden.reminder = false;
    hidden.paymentMethod = QStringLiteral("pix");
    hidden.bankAccountId = QStringLiteral("ba1");
    hidden.classification = QStringLiteral("fixed");
    const QJsonObject edited = expenseEntryBody(hidden);
    EXPECT_FALSE(edited.contains(u"amount_cents"));
    EXPECT_FALSE(edited.contains(u"reminder_days_before"));
    EXPECT_EQ(edited.value(u"payment_method"), QJsonValue("pix"));
    EXPECT_EQ(edited.value(u"bank_account_id"), QJsonValue("ba1"));
    EXPECT_EQ(edited.value(u"classification"), QJsonValue("fixed"));

    ExpenseCreation plan;
    // The plan comes from the real splitter, so this also checks that its cents and days reach the
    // body unchanged, the 2 leftover cents in the last row included.
    plan.installments = proposeExpenseInstallments(20000, 3, QDate(2027, 1, 31));
    plan.receiptStoredFileIds = { "sf1", "sf2" };
    const QJsonObject planned = expenseCreationBody(values, plan);
    EXPECT_EQ(planned.value(u"installment_plan").toArray(),
        QJsonDocument::fromJson(R"([{"amount_cents": 6666, "due_date": "2027-01-31"},
            {"amount_cents": 6666, "due_date": "2027-02-28"}, {"amount_cents": 6668, "due_date": "2027-03-31"}])")
            .array());
    EXPECT_EQ(planned.value(u"receipt_stored_file_ids").toArray(), QJsonArray({ "sf1", "sf2" }));
    // A creation without a recurrence has no such key, not even a null one.
    EXPECT_FALSE(planned.contains(u"recurrence"));
    EXPECT_EQ(expenseSavedNotice(false, plan), QStringLiteral("Despesa parcelada em 3x."));

    // A recurrence sends either the until-stopped flag or a count, not both: the typed "12" is
    // ignored in the first row because that one repeats until stopped. A blank count becomes 1,
    // and " 5 " is read as 5. The open-ended recurrence also has a notice of its own, while the
    // counted ones share the plain one.
    const struct
    {
        ExpenseRecurrence recurrence;
        const char* keys;
        const char* notice;
    } repeats[] = {
        { { "monthly", true, "12" }, R"({"recurrence": "monthly", "recurrence_until_stopped": true})",
            "Despesa recorrente criada — repete até você encerrar." },
        { { "weekly", false, "" }, R"({"recurrence": "weekly", "recurrence_count": 1})", "Despesa lançada." },
        { { "annual", false, " 5 " }, R"({"recurrence": "annual", "recurrence_count": 5})", "Despesa lançada." },
    };
    for (const auto& row : repeats) {
        SCOPED_TRACE(row.keys);
        ExpenseCreation creation;
        creation.recurrence = row.recurrence;
        QJsonObject body = expenseCreationBody(values, creation);
        // Taking away the keys of the plain body leaves just what the recurrence added, so the
        // comparison below does not repeat the fields already checked above.
        for (const QString& key : expenseEntryBody(values).keys())
            body.remove(key);
        EXPECT_EQ(body, modelsEntry(row.keys));
        EXPECT_EQ(expenseSavedNotice(false, creation), QString::fromUtf8(row.notice));
    }
    // Editing decides the notice before the plan does: the same plan that announced three
    // instalments for a new expense is passed here and not mentioned.
    EXPECT_EQ(expenseSavedNotice(true, plan), QStringLiteral("Despesa atualizada."));
    EXPECT_EQ(expenseSavedNotice(false, {}), QStringLiteral("Despesa lançada."));
}

// A stored category may be a child, while the form needs a parent and a child as two choices, so
// the rule splits the id in two.
TEST(ExpenseForm, CategoriesOpenUnderTheirParentAndNewCreditorsJoinTheSuppliers)
{
    // The list is deliberately not sorted: "Contas" stands before "Aluguel", and "Luz" before
    // "Água". The expectations below can then tell list order from alphabetical order.
    const JsonList categories = modelsEntries(R"([{"id": "c2", "name": "Contas"}, {"id": "c3", "name": "Luz",
        "parent_id": "c2"}, {"id": "c1", "name": "Aluguel"}, {"id": "c4", "name": "Água", "parent_id": "c2"}])");
    // With nothing chosen the first top-level category of the list is preselected, c2. The child
    // c3 opens under its parent c2. An id the list does not hold is kept as the top-level choice,
    // so it is not silently replaced by another category.
    const struct
    {
        std::optional<QString> categoryId;
        std::optional<QString> top;
        std::optional<QString> sub;
    } cases[] = {
        { std::nullopt, "c2", std::nullopt },
        { "c3", "c2", "c3" },
        { "c1", "c1", std::nullopt },
        { "gone", "gone", std::nullopt },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.categoryId.value_or("none").toStdString());
        const ExpenseCategoryChoice choice = expenseCategoryChoice(categories, row.categoryId);
        EXPECT_EQ(choice.topLevel, row.top);
        EXPECT_EQ(choice.subcategory, row.sub);
    }
    // With no categories there is nothing to preselect, so the choice stays empty.
    EXPECT_FALSE(expenseCategoryChoice({}, std::nullopt).topLevel);
    // Children keep the order of the list, c3 before c4, and are not sorted by name.
    EXPECT_EQ(modelsIds(expenseSubcategories(categories, "c2")), QStringList({ "c3", "c4" }));

    const QStringList suppliers { "Dental Sul", "Companhia de Energia", "Odontológica São José" };
    // Spaces around the name and its letter case do not make a supplier new.
    EXPECT_FALSE(isNewSupplierName(QStringLiteral(" dental sul "), suppliers));
    // Accents do make a name new, so the unaccented spelling counts as another supplier. The
    // suggestions two lines down ignore accents, which lets the user find the existing name before
    // creating a second one.
    EXPECT_TRUE(isNewSupplierName(QStringLiteral("Odontologica Sao Jose"), suppliers));
    EXPECT_FALSE(isNewSupplierName(QStringLiteral("  "), suppliers));
    // The text may match inside a name and not just at its start: "sao jo" is found in the middle
    // of "Odontológica São José".
    EXPECT_EQ(supplierSuggestions(QStringLiteral("sao jo"), suppliers), QStringList({ "Odontológica São José" }));
    // A blank text suggests nothing, where an ordinary substring search would have matched every
    // supplier.
    EXPECT_EQ(supplierSuggestions(QStringLiteral("  "), suppliers), QStringList());
}

// Each row sets one or two conditions on the same four entries and lists the ids that remain, in
// the entries' own order.
TEST(ScheduleRows, FiltersKeepRowsThatMatchEveryConditionSetOnTheClinicsDay)
{
    // None of a, b and d has a status, so their labels come from the due day against the 16th: a
    // was due on the 15th and is overdue, b is due that very day and still open, d has no day and
    // is pending. The numeric category of d is there to be matched by the text "7".
    const JsonList entries = modelsEntries(R"([
        {"id": "a", "description": "Aluguel", "supplier": "Imobiliária", "category_id": "c1", "payment_method": "boleto",
         "due_date": "2026-12-15", "amount_cents": 100},
        {"id": "b", "description": "Luz", "patient_name": " Ana ", "category_id": "c2", "due_date": "2026-12-16",
         "amount_cents": 200},
        {"id": "c", "description": "Água", "supplier": "Saneamento", "category_id": "c2", "payment_method": "pix",
         "status": "paid", "amount_cents": 300},
        {"id": "d", "description": "Material CLÍNICO", "category_id": 7, "amount_cents": 400}])");
    // The free search ignores case but not accents: "clínico" finds "CLÍNICO" and "CLINICO" finds
    // nothing. It also reaches the patient's name. An empty payment method is a real condition,
    // asking for rows that have none (b and d), and differs from leaving the filter unset.
    const struct
    {
        ScheduleFilters filters;
        QStringList ids;
    } cases[] = {
        { {}, { "a", "b", "c", "d" } },
        { { .search = "clínico" }, { "d" } },
        { { .search = "CLINICO" }, {} },
        { { .search = "ana" }, { "b" } },
        { { .person = "Ana" }, { "b" } },
        { { .categoryId = "c2" }, { "b", "c" } },
        { { .categoryId = "7" }, { "d" } },
        { { .paymentMethod = "" }, { "b", "d" } },
        { { .statusLabel = "Vencido" }, { "a" } },
        { { .statusLabel = "Em aberto" }, { "b" } },
        { { .statusLabel = "Pendente" }, { "d" } },
        { { .categoryId = "c2", .statusLabel = "Pago" }, { "c" } },
    };
    for (const auto& row : cases) {
        // The trace names a case by its expected ids, so the row that expects nothing shows an
        // empty label.
        SCOPED_TRACE(row.ids.join(',').toStdString());
        EXPECT_EQ(modelsIds(visibleScheduleRows(entries, row.filters, {}, modelsToday)), row.ids);
    }
    ScheduleFilters filters;
    EXPECT_FALSE(filters.any());
    // The search counts as a filter being on but not as one of the active choices. Hence any()
    // turns true here while the number stays 0, and later the status and the person make 2 without
    // the search.
    filters.search = "x";
    EXPECT_TRUE(filters.any());
    EXPECT_EQ(filters.activeChoices(), 0);
    filters.statusLabel = "Pago";
    filters.person = "Ana";
    EXPECT_EQ(filters.activeChoices(), 2);
    // Names come out trimmed and sorted: " Ana " is listed as "Ana", and entry d, with neither
    // patient nor supplier, adds nothing.
    EXPECT_EQ(schedulePersonOptions(entries), QStringList({ "Ana", "Imobiliária", "Saneamento" }));
    // A patient's name wins over a supplier; a blank one leaves the row to its supplier; a number is its text.
    EXPECT_EQ(schedulePersonOptions(modelsEntries(R"([{"patient_name": "Bia", "supplier": "Dental X"},
        {"patient_name": "  ", "supplier": " Dental Y "}, {"patient_name": "Bia"},
        {"patient_name": null, "supplier": 42}, {"patient_name": true, "supplier": ["x"]}])")),
        QStringList({ "42", "Bia", "Dental Y" }));
}

// A sort needs one consistent order between any two values, or its result depends on which pairs
// happen to be compared. In the description column numbers go first by value (9 before 10), then
// the date, then the texts.
TEST(ScheduleRows, SortingIsOneOrderEvenWhenAColumnMixesNumbersDatesAndTexts)
{
    // The amount "1500" is a text and must still count by value, after 900 and not among the
    // words. Entry n2 has no amount, and t1 no due date, so that both columns also hold a missing
    // value.
    const JsonList entries = modelsEntries(R"([
        {"id": "n1", "description": "10", "amount_cents": 900, "due_date": "2026-12-20", "status": "paid"},
        {"id": "t1", "description": "banana", "amount_cents": "1500", "status": "cancelled"},
        {"id": "d1", "description": "2026-01-01", "amount_cents": 5, "due_date": "2026-12-01"},
        {"id": "n2", "description": "9", "due_date": "nunca"},
        {"id": "t2", "description": "Abacate", "amount_cents": 40, "due_date": "2026-12-31"}])");
    // Missing values come last going up and first going down, after even an unreadable text such
    // as "nunca". The status column does not follow the stored status alone: d1, t2 and n2 have
    // none, yet d1 stands apart at the end because its due day, the 1st, is past on the 16th.
    const struct
    {
        ScheduleSort sort;
        QStringList ids;
    } cases[] = {
        { { ScheduleSortKey::description, true }, { "n2", "n1", "d1", "t2", "t1" } },
        { { ScheduleSortKey::description, false }, { "t1", "t2", "d1", "n1", "n2" } },
        { { ScheduleSortKey::amount, true }, { "d1", "t2", "n1", "t1", "n2" } },
        { { ScheduleSortKey::amount, false }, { "n2", "t1", "n1", "t2", "d1" } },
        { { ScheduleSortKey::dueDate, true }, { "d1", "n1", "t2", "n2", "t1" } },
        { { ScheduleSortKey::dueDate, false }, { "t1", "n2", "t2", "n1", "d1" } },
        { { ScheduleSortKey::status, true }, { "t1", "n2", "t2", "n1", "d1" } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.ids.join(',').toStdString());
        EXPECT_EQ(modelsIds(visibleScheduleRows(entries, {}, row.sort, modelsToday)), row.ids);
    }
    // Holds because the default sort is already by due date, ascending: choosing the same column
    // again turns it round.
    EXPECT_EQ(ScheduleSort {}.toggled(ScheduleSortKey::dueDate).ascending, false);
    // Choosing another column starts it ascending, whatever the direction of the column before
    // was.
    const ScheduleSort other = ScheduleSort { ScheduleSortKey::amount, false }.toggled(ScheduleSortKey::status);
    EXPECT_EQ(other.key, ScheduleSortKey::status);
    EXPECT_TRUE(other.ascending);
}

// Entry "late" is the telling one: 23:30 on the 10th at three hours behind is 02:30 UTC on the
// 11th, so it follows the bare 11th, which counts from 00:00. Comparing the texts or their first
// ten characters would put it earlier. The day in 1969 lies before the usual zero of time and must
// sort as a real moment, not as a missing one.
TEST(ScheduleRows, DueDaysAndDueInstantsSortByTheMomentTheyName)
{
    // Bare days count from their UTC midnight; an instant with an offset counts in UTC; an impossible day and
    // an unreadable text come after every real moment, an absent one before them all when descending.
    const JsonList entries = modelsEntries(R"([
        {"id": "late", "due_date": "2026-12-10T23:30:00-03:00"},
        {"id": "day11", "due_date": "2026-12-11"},
        {"id": "noon", "due_date": "2026-12-10T12:00:00Z"},
        {"id": "day10", "due_date": "2026-12-10"},
        {"id": "none"},
        {"id": "bad", "due_date": "2026-02-30"},
        {"id": "old", "due_date": "1969-12-31"}])");
    EXPECT_EQ(modelsIds(visibleScheduleRows(entries, {}, { ScheduleSortKey::dueDate, true }, modelsToday)),
        QStringList({ "old", "day10", "noon", "day11", "late", "bad", "none" }));
    EXPECT_EQ(modelsIds(visibleScheduleRows(entries, {}, { ScheduleSortKey::dueDate, false }, modelsToday)),
        QStringList({ "none", "bad", "late", "day11", "noon", "day10", "old" }));
}

// Entries that tie stay in the order they arrived in both directions, so descending is not simply
// ascending reversed: b stays before e and a before c either way.
TEST(ScheduleRows, EqualDueMomentsKeepTheirOrderWhateverElseTheColumnHolds)
{
    // A day and the instant of its UTC midnight are one moment; absent and null due dates are alike. An
    // unreadable due date among them changes how the column is read, not the order of the others.
    const QString readable = R"({"id": "a", "due_date": "2026-12-10"}, {"id": "b"},
        {"id": "c", "due_date": "2026-12-10T00:00:00Z"}, {"id": "d", "due_date": "2026-12-09"},
        {"id": "e", "due_date": null})";
    // The second row repeats the first with one unreadable date added. Its expected lists are the
    // first row's with x put in, between the real moments and the missing dates.
    const struct
    {
        QString extra;
        QStringList ascending;
        QStringList descending;
    } cases[] = {
        { "", { "d", "a", "c", "b", "e" }, { "b", "e", "a", "c", "d" } },
        { R"(, {"id": "x", "due_date": "sem data"})", { "d", "a", "c", "x", "b", "e" },
            { "b", "e", "x", "a", "c", "d" } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.extra.toStdString());
        // The opening brackets are added here so that the extra entry can be joined on as text.
        // The temporary bytes live until the end of the statement, which is long enough for the
        // parser to take them.
        const JsonList entries = modelsEntries(QStringLiteral("[%1%2]").arg(readable, row.extra).toUtf8().constData());
        EXPECT_EQ(modelsIds(visibleScheduleRows(entries, {}, { ScheduleSortKey::dueDate, true }, modelsToday)),
            row.ascending);
        EXPECT_EQ(modelsIds(visibleScheduleRows(entries, {}, { ScheduleSortKey::dueDate, false }, modelsToday)),
            row.descending);
    }
}

// The rules can be given the entries alone or together with a reading made beforehand. Most of
// these checks run both ways and demand one answer, so any change to one path has to be made to
// the other.
TEST(ScheduleRows, OneReadingOfTheEntriesOrdersNamesAndShapesTheRowsAsTheEntriesDo)
{
    // Every shape of due date, person and attachment the table meets; the order from the reading must be the
    // one from the entries, both ways, unreadable due dates included.
    const JsonList entries = modelsEntries(R"([
        {"id": "late", "due_date": "2026-12-10T23:30:00-03:00", "patient_name": "  Ana  "},
        {"id": "day11", "due_date": "2026-12-11", "supplier": "Luz", "appointment": {"id": "a1"}},
        {"id": "noon", "due_date": "2026-12-10T12:00:00Z", "patient_name": 42},
        {"id": "day10", "due_date": "2026-12-10", "patient_name": "", "supplier": "Água"},
        {"id": "none", "linkable_plan": {"id": "p1"}}, {"id": "null", "due_date": null},
        {"id": "bad", "due_date": "2026-02-30", "appointment": "a2"},
        {"id": "paid", "due_date": "", "paid_at": "2026-12-05T10:00:00Z", "status": "paid"},
        {"id": "old", "due_date": "1969-12-31"}])");
    // Entry n of the reading belongs to row n of the list, and the flags and indexes checked below
    // rely on that pairing.
    const std::vector<ScheduleRangeEntry> read = scheduleRangeEntries(entries);
    for (const bool ascending : { true, false }) {
        const ScheduleSort sort { ScheduleSortKey::dueDate, ascending };
        // Both calls return positions in the list and not rows, so entries that look alike still
        // cannot be swapped unnoticed.
        EXPECT_EQ(visibleScheduleIndexes(entries, read, {}, {}, sort, modelsToday),
            visibleScheduleIndexes(entries, {}, {}, sort, modelsToday));
    }
    EXPECT_EQ(schedulePersonOptions(read), schedulePersonOptions(entries));
    // Takes a pointer to a member, so that one loop can gather the row numbers of whichever flag
    // is asked for.
    const auto flagged = [&read](bool ScheduleRangeEntry::*flag) {
        QList<int> rows;
        for (std::size_t row = 0; row < read.size(); ++row) {
            if (read.at(row).*flag)
                rows.append(int(row));
        }
        return rows;
    };
    // Row 1 holds an appointment object. Row 6 has the text "a2" under the same key and must not
    // be flagged.
    EXPECT_EQ(flagged(&ScheduleRangeEntry::appointment), QList<int> { 1 }) << "only a map is an appointment";
    EXPECT_EQ(flagged(&ScheduleRangeEntry::linkablePlan), QList<int> { 4 });
    EXPECT_EQ(read.at(7).day, QDate(2026, 12, 5)) << "no due day: the payment's";

    // A batch large enough to be read in several runs keeps every entry in its place.
    JsonList many;
    // The person names are all different here, while the days repeat every 500 entries, so a run
    // put back in the wrong place shows up in the names at least.
    for (int i = 0; i < 4321; ++i) {
        many.append(QJsonObject { { "id", QString::number(i) }, { "patient_name", QStringLiteral("P%1").arg(i) },
            { "status", i % 3 ? "pending" : "paid" },
            { "due_date", QDate(2026, 1, 1).addDays(i % 500).toString(Qt::ISODate) } });
    }
    const std::vector<ScheduleRangeEntry> manyRead = scheduleRangeEntries(many);
    ASSERT_EQ(manyRead.size(), std::size_t(many.size()));
    for (qsizetype i = 0; i < many.size(); ++i) {
        // Reading the entry by itself gives the yardstick. The fields compared are ones an entry
        // has on its own, without regard to the others in the batch.
        const ScheduleRangeEntry one = scheduleRangeEntry(many.at(i));
        const ScheduleRangeEntry& batch = manyRead.at(std::size_t(i));
        // Stops at the first difference, since one misplaced run could otherwise report thousands
        // of entries.
        ASSERT_TRUE(batch.person == one.person && batch.day == one.day && batch.fields.status == one.fields.status
            && batch.due.msecs == one.due.msecs)
            << "entry " << i;
    }
}

// A rank says where a value stands among others, so ranks worked out inside separate runs cannot
// be compared until they are joined. A wrong join keeps every value right and still sorts the rows
// wrongly, which is why the order is compared here.
TEST(ScheduleRows, ABatchReadInRunsOrdersAndNamesItsRowsAsItsEntriesDo)
{
    // Read in runs the threads take in turn: the ranks of every run must join into the batch's, whatever the
    // runs' sizes, with names and due days repeated across runs and out of order within each.
    for (const int count : { 1201, 4321 }) {
        JsonList entries;
        for (int i = 0; i < count; ++i) {
            // The multipliers scatter the values: days go 0, 37, 74 up to 481 and then wrap to 18,
            // so neighbours are out of order. Names restart after 701 entries, which means that
            // even the smaller batch repeats 500 of them.
            entries.append(QJsonObject { { "id", QString::number(i) },
                { "patient_name", QStringLiteral("P%1").arg((i * 7) % 701) },
                { "due_date", QDate(2026, 1, 1).addDays((i * 37) % 500).toString(Qt::ISODate) } });
        }
        const std::vector<ScheduleRangeEntry> read = scheduleRangeEntries(entries);
        for (const bool ascending : { true, false }) {
            const ScheduleSort sort { ScheduleSortKey::dueDate, ascending };
            EXPECT_EQ(visibleScheduleIndexes(entries, read, {}, {}, sort, modelsToday),
                visibleScheduleIndexes(entries, {}, {}, sort, modelsToday))
                << count << (ascending ? " up" : " down");
        }
        EXPECT_EQ(schedulePersonOptions(read), schedulePersonOptions(entries)) << count;
    }
}

// Entries of every shape the schedules read, names repeated across the batch; with `unreadDue`, some due
// dates that do not read, which leave the order to the table.
JsonList modelsVariedEntries(int count, bool unreadDue)
{
    JsonList entries;
    for (int i = 0; i < count; ++i) {
        // Steps of 37 modulo 500 visit all 500 days before one repeats, in an order that is far
        // from sorted.
        const QString day = QDate(2026, 1, 1).addDays((i * 37) % 500).toString(Qt::ISODate);
        // The defaults every shape starts from, which the switch then overwrites or removes. As
        // 301 is a multiple of 7, the names run through just 43 values, P0, P7 and so on to P294,
        // so each one recurs throughout a batch.
        QJsonObject entry { { "id", QString::number(i) }, { "type", i % 4 ? "income" : "expense" },
            { "patient_name", QStringLiteral("P%1").arg((i * 7) % 301) }, { "due_date", day } };
        // The shape depends on the position alone, so two calls with the same arguments build
        // equal batches and every ten entries hold all the shapes.
        switch (i % 10) {
        case 1:
            // 23:30 at three hours behind UTC is 02:30 UTC on the next day, so the day written and
            // the moment meant disagree.
            entry.insert("due_date", QString(day + QStringLiteral("T23:30:00-03:00")));
            entry.insert("supplier", QStringLiteral("Luz %1").arg(i % 13));
            // Without a patient's name the supplier has to name the row.
            entry.remove("patient_name");
            break;
        case 2:
            entry.insert("due_date", QJsonValue::Null);
            entry.insert("linkable_plan", QJsonObject { { "id", "p1" } });
            break;
        case 3:
            // The due date is taken away and a payment instant put in its place, so the entry's
            // day has to come from the payment.
            entry.remove("due_date");
            entry.insert("paid_at", QString(day + QStringLiteral("T10:00:00Z")));
            entry.insert("status", "paid");
            break;
        case 4:
            // 30 February has the form of a date without being one. With the switch off the same
            // entry keeps its readable day, so the two batches differ in nothing else.
            entry.insert("due_date", unreadDue ? QStringLiteral("2026-02-30") : day);
            entry.insert("status", "cancelled");
            break;
        case 5:
            entry.insert("patient_name", 42);
            entry.insert("appointment", QJsonObject { { "id", "a1" } });
            break;
        case 6:
            entry.insert("status", "in_review");
            // A text under this key is not an appointment, in contrast to the object in the case
            // before.
            entry.insert("appointment", "a2");
            break;
        case 7:
            // An empty name must give way to the supplier just as a missing one does.
            entry.insert("patient_name", "");
            entry.insert("supplier", "Água");
            break;
        case 8:
            entry.insert("status", "partial");
            // Due on the test's own day, the boundary between open and overdue.
            entry.insert("due_date", modelsToday.toString(Qt::ISODate));
            break;
        // Takes the positions ending in 0 and 9, and shares them out between paid and pending by
        // the remainder of 3: entry 0 is paid and entry 10 pending.
        default:
            entry.insert("status", i % 3 ? "pending" : "paid");
        }
        entries.append(entry);
    }
    return entries;
}

// Returns a result and not a bool, so the failure says which entry differs or how the sizes do.
// The ranks are part of the comparison, so two readings with equal values but differently joined
// runs do not pass as the same.
testing::AssertionResult modelsSameReading(
    const std::vector<ScheduleRangeEntry>& read, const std::vector<ScheduleRangeEntry>& wanted)
{
    // Has to come first, because the loop below uses the first list's indexes on the second.
    if (read.size() != wanted.size())
        return testing::AssertionFailure() << read.size() << " entries read, " << wanted.size() << " wanted";
    // A new field of the reading has to be added to this tuple, or a difference in it will go
    // unnoticed by every test that uses this helper.
    const auto key = [](const ScheduleRangeEntry& e) {
        return std::tuple(e.fields.status, e.fields.income, e.fields.undated, e.fields.dueDate, e.day, e.due.msecs,
            e.due.unread, e.person, e.appointment, e.linkablePlan, e.pillKey, e.pillDay, e.personRank, e.dueRank);
    };
    for (std::size_t index = 0; index < read.size(); ++index) {
        if (key(read.at(index)) != key(wanted.at(index)))
            return testing::AssertionFailure() << "entry " << index << " differs";
    }
    return testing::AssertionSuccess();
}

TEST(ScheduleRows, RunsReadWhileTheAnswerIsDecodedJoinIntoTheBatchsOwnReading)
{
    // The page reads its entries a run at a time on the threads that decode the answer: joined, the runs must
    // give what reading the decoded batch gives, whatever the answer's size and however it was cut, and any
    // runs that do not make up the batch must leave it to be read anew.
    const QDate pillDay = modelsToday;
    // Runs with and without unreadable dates, since a single one of those changes how the whole
    // due column is ordered and every run has to agree on it.
    for (const bool unreadDue : { false, true }) {
        for (const int count : { 40, 3000, 7000 }) {
            SCOPED_TRACE(testing::Message() << count << (unreadDue ? " with unread due dates" : ""));
            const JsonList entries = modelsVariedEntries(count, unreadDue);
            QJsonArray list;
            for (const QJsonObject& entry : entries)
                list.append(entry);
            const QByteArray body
                = QJsonDocument(QJsonObject { { "total", count }, { "entries", list } }).toJson(QJsonDocument::Compact);
            // The reading of the whole decoded batch is the yardstick for everything below. It
            // gets the same pill day as the runs, because the pill fields are compared as well.
            const std::vector<ScheduleRangeEntry> wanted = scheduleRangeEntries(entries, pillDay);

            JsonWithRecords decoded
                = decodeJsonReadingRuns(body, QStringLiteral("entries"), nullptr, scheduleRunReading(pillDay));
            // Checks that reading along the way did not disturb the decoding. It stops the test on
            // a difference, since the runs would then describe other records than the entries they
            // are joined against.
            ASSERT_EQ(decoded.records, entries);
            // Several runs are demanded just when the answer is above 512 KiB and the machine has
            // more than one thread. On a single core, or with a smaller answer, one run is a valid
            // outcome.
            if (body.size() > 512 * 1024 && QThread::idealThreadCount() > 1) {
                EXPECT_GT(decoded.runReadings.size(), std::size_t(1)) << "read in pieces";
            }
            EXPECT_TRUE(modelsSameReading(scheduleReadingOfRuns(entries, decoded.runReadings, pillDay), wanted));

            // Each number is where a run ends, and the next run starts there. For 40 entries the
            // uneven list 1, 8, 8, 20, 39, 40 gives runs of 1, 7, 0, 12, 19 and 1 entries, the
            // repeated 8 being the empty one.
            const auto runsOf = [&entries, pillDay](std::initializer_list<qsizetype> cuts) {
                std::vector<std::any> runs;
                qsizetype from = 0;
                for (const qsizetype cut : cuts) {
                    runs.emplace_back(scheduleRun(entries, from, cut, pillDay));
                    from = cut;
                }
                return runs;
            };
            const qsizetype n = entries.size();
            // The first two rows cover the batch exactly and can be joined. The other three
            // cannot: no runs, runs that stop halfway, and a complete run followed by a number.
            // All five must end in the same reading, so the fallback cannot be told from the join
            // by its result.
            const struct
            {
                const char* name;
                std::vector<std::any> runs;
            } cuts[] = {
                { "one run", runsOf({ n }) },
                { "uneven runs, one empty", runsOf({ 1, 8, 8, n / 2, n - 1, n }) },
                { "no runs", {} },
                { "a run missing", runsOf({ 1, n / 2 }) },
                { "a run of something else", { std::any(scheduleRun(entries, 0, n, pillDay)), std::any(7) } },
            };
            // Copied out of the constant table, so the call works on runs of its own and the table
            // stays as it was built.
            for (auto cut : cuts) {
                SCOPED_TRACE(cut.name);
                EXPECT_TRUE(modelsSameReading(scheduleReadingOfRuns(entries, cut.runs, pillDay), wanted));
            }
        }
    }
    // A run whose reading fails leaves the whole batch to be read anew; an answer that does not read gives none.
    const JsonList entries = modelsVariedEntries(3000, false);
    QJsonArray list;
    for (const QJsonObject& entry : entries)
        list.append(entry);
    const QByteArray body = QJsonDocument(QJsonObject { { "entries", list } }).toJson(QJsonDocument::Compact);
    const RecordRunReading reading = scheduleRunReading(pillDay);
    // Reads the run that begins with entry 0 and throws for any run that starts later, so part of
    // the reading can succeed while the rest fails. Taking the first record relies on the run not
    // being empty.
    const RecordRunReading failing = [&reading](const JsonList& run) {
        if (run.first().value(u"id").toString() != u"0")
            throw std::runtime_error("unreadable");
        return reading(run);
    };
    JsonWithRecords failed = decodeJsonReadingRuns(body, QStringLiteral("entries"), nullptr, failing);
    // The exception must stay with the reading: the records themselves arrive complete even though
    // a run of them could not be read.
    ASSERT_EQ(failed.records, entries);
    EXPECT_TRUE(modelsSameReading(
        scheduleReadingOfRuns(entries, failed.runReadings, pillDay), scheduleRangeEntries(entries, pillDay)));
    // Starts out zeroed, which is the same as no error, so the check below proves that the decoder
    // reported the failure.
    QJsonParseError error {};
    // Dropping the last 40 bytes leaves the list and the object unclosed. Almost all entries are
    // still whole, which tempts a decoder that works in pieces to return them.
    const JsonWithRecords cut
        = decodeJsonReadingRuns(body.first(body.size() - 40), QStringLiteral("entries"), &error, reading);
    EXPECT_NE(error.error, QJsonParseError::NoError);
    // A damaged answer gives neither part of the records nor readings of the pieces that happened
    // to parse.
    EXPECT_FALSE(cut.records);
    EXPECT_TRUE(cut.runReadings.empty());
}

// The readings of the kept rows are copied from the full batch, so their ranks have gaps and were
// worked out with other rows present. They must still put the remaining rows in the right order
// without being read again.
TEST(ScheduleRows, PartOfABatchsReadingOrdersAndNamesItsRowsAsTheirEntriesDo)
{
    // The section hands the table the reading of the rows its pill and range keep: their order and people must
    // be those of the rows alone, with days shared, missing or unreadable and names repeated in any case.
    const std::vector<const char*> batches {
        R"([{"id": "a", "due_date": "2026-12-10", "patient_name": "bia"},
            {"id": "b", "due_date": "2026-12-09", "patient_name": "Ana"},
            {"id": "c", "patient_name": "Bia"}, {"id": "d", "due_date": "2026-12-10", "supplier": "Luz"},
            {"id": "e", "due_date": "2026-12-09T08:00:00Z", "patient_name": "bia"},
            {"id": "f", "due_date": "2026-12-10", "patient_name": "Ana"}, {"id": "g", "due_date": null},
            {"id": "h", "due_date": "2026-12-01", "patient_name": "Zé"}])",
        R"([{"id": "a", "due_date": "2026-12-10", "patient_name": "Ana"}, {"id": "b", "due_date": "nunca"},
            {"id": "c", "due_date": "2026-12-01", "patient_name": "Bia"}, {"id": "d", "due_date": "2026-12-05"}])",
    };
    for (const char* batch : batches) {
        const JsonList entries = modelsEntries(batch);
        const std::vector<ScheduleRangeEntry> read = scheduleRangeEntries(entries);
        // Starting at 0 and at 1 in steps of two splits the batch into halves that together cover
        // every row.
        for (const qsizetype first : { 0, 1 }) {
            JsonList part;
            std::vector<ScheduleRangeEntry> partRead;
            for (qsizetype index = first; index < entries.size(); index += 2) {
                part.append(entries.at(index));
                // Must be filled in step with the entries above, since the table pairs a row with
                // its reading by position.
                partRead.push_back(read.at(std::size_t(index)));
            }
            for (const bool ascending : { true, false }) {
                const ScheduleSort sort { ScheduleSortKey::dueDate, ascending };
                EXPECT_EQ(visibleScheduleIndexes(part, partRead, {}, {}, sort, modelsToday),
                    visibleScheduleIndexes(part, {}, {}, sort, modelsToday))
                    << std::string(batch).substr(0, 30) << " from " << first << (ascending ? " up" : " down");
            }
            // Covers names that differ in case alone, such as "bia" and "Bia", which meet in the
            // first half of the first batch.
            EXPECT_EQ(schedulePersonOptions(partRead), schedulePersonOptions(part)) << first;
        }
    }
}

// Of the six rows just a and b can be ticked. The paid, cancelled and in-review rows are closed to
// selection, and the last has no id to select by.
TEST(ScheduleRows, SelectionTicksOnlyOpenRowsAndLeavesHiddenOnesAlone)
{
    const JsonList visible = modelsEntries(R"([{"id": "a"}, {"id": "b", "status": "partial"}, {"id": "c",
        "status": "paid"}, {"id": "d", "status": "in_review"}, {"id": "e", "status": "cancelled"}, {"status": "pending"}])");
    EXPECT_EQ(scheduleHeaderCheckState(visible, {}), Qt::Unchecked);
    EXPECT_EQ(scheduleHeaderCheckState(visible, { "a" }), Qt::PartiallyChecked);
    // Two ticked rows out of six count as all, because the header looks at the rows that can be
    // ticked and not at the rows shown.
    EXPECT_EQ(scheduleHeaderCheckState(visible, { "a", "b" }), Qt::Checked);
    // With no row to tick the header stays unchecked, even though the paid row's id is in the
    // selection. Otherwise "all of none" would read as checked.
    EXPECT_EQ(scheduleHeaderCheckState(modelsEntries(R"([{"id": "c", "status": "paid"}])"), { "c" }), Qt::Unchecked);
    // A partly ticked page is completed first; the next line shows that a fully ticked one is
    // cleared. In both cases the id that is not on show stays selected, so changing a filter does
    // not lose it.
    EXPECT_EQ(scheduleToggledAll(visible, { "a", "hidden" }), QSet<QString>({ "a", "b", "hidden" }));
    EXPECT_EQ(scheduleToggledAll(visible, { "a", "b", "hidden" }), QSet<QString>({ "hidden" }));
    EXPECT_EQ(scheduleWithSelected({ "a" }, "b", true), QSet<QString>({ "a", "b" }));
    EXPECT_EQ(scheduleWithSelected({ "a" }, "a", false), QSet<QString>());
}

// The first rows give the actions by status, the later ones take away one condition at a time.
// Charging needs an open entry, a patient and a caller that offers it; without any one of these it
// is gone while paying remains.
TEST(ScheduleRows, ActionsMenuAndUnpricedRowsFollowTheStatus)
{
    const struct
    {
        const char* entry;
        bool chargeOffered;
        SchedulePrimaryAction primary;
        bool attach;
        bool charge;
    } cases[] = {
        { R"({"status": "paid", "patient_id": 1})", true, SchedulePrimaryAction::receipt, true, false },
        { R"({"status": "cancelled", "patient_id": 1})", true, SchedulePrimaryAction::none, false, false },
        { R"({"status": "in_review", "patient_id": 1})", true, SchedulePrimaryAction::pay, false, true },
        { R"({"patient_id": 1})", true, SchedulePrimaryAction::pay, false, true },
        { R"({"patient_id": 1})", false, SchedulePrimaryAction::pay, false, false },
        { R"({})", true, SchedulePrimaryAction::pay, false, false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.entry);
        const ScheduleRowActions actions = scheduleRowActions(modelsEntry(row.entry), row.chargeOffered);
        EXPECT_EQ(actions.primary, row.primary);
        EXPECT_EQ(actions.attachReceipt, row.attach);
        EXPECT_EQ(actions.charge, row.charge);
    }
    // Without receipts on offer a paid row loses its main action but can still have a receipt
    // attached, so the two do not depend on each other.
    const ScheduleRowActions paidWithoutReceipts
        = scheduleRowActions(modelsEntry(R"({"status": "paid"})"), true, false);
    EXPECT_EQ(paidWithoutReceipts.primary, SchedulePrimaryAction::none);
    EXPECT_TRUE(paidWithoutReceipts.attachReceipt);
    EXPECT_EQ(scheduleMenuItems(false, {}), QList<ScheduleMenuItem>({ { "Editar", "__edit" } }));
    // The empty item stands between the fixed actions and the extra ones. With no extras, as in
    // the line above, there is none, so the menu does not end in a separator.
    EXPECT_EQ(scheduleMenuItems(true, { { "Emitir NFS-e", "emit_nfse" } }),
        QList<ScheduleMenuItem>(
            { { "Editar", "__edit" }, { "Excluir", "__delete" }, {}, { "Emitir NFS-e", "emit_nfse" } }));

    EXPECT_TRUE(isUnpricedScheduleRow(modelsEntry(R"({"amount_cents": 0})"), true));
    // A missing amount counts like a zero one, and a partial status does not rule it out. The last
    // two lines show what does: the second argument being false, or the entry being paid.
    EXPECT_TRUE(isUnpricedScheduleRow(modelsEntry(R"({"status": "partial"})"), true));
    EXPECT_FALSE(isUnpricedScheduleRow(modelsEntry(R"({"amount_cents": 0})"), false));
    EXPECT_FALSE(isUnpricedScheduleRow(modelsEntry(R"({"amount_cents": 0, "status": "paid"})"), true));
}

// An id is data and may hold characters that mean something in an address. Left as it is, "p/1"
// would add a path segment, "&x" would start another parameter and "#3" would cut the address
// short.
TEST(ScheduleLinks, AddressesCarryEncodedIdsAndTheClinicsDay)
{
    const ModelsClock fixed;
    // The entry has a plan, a patient and an appointment at once, so it also shows which link
    // wins. Its appointment starts at the very instant the fixed clock stands at.
    const QJsonObject entry = modelsEntry(R"({"id": "e 1&x", "patient_id": "p/1", "treatment_plan_id": "pl?2",
        "appointment": {"id": "ap#3", "status": "completed", "starts_at": "2026-12-17T01:30:00Z"}, "description": "Sessão"})");
    EXPECT_EQ(schedulePatientRoute(entry), QStringLiteral("/pacientes/p%2F1/prontuario?tab=financeiro&entry=e+1%26x"));
    // The plan comes before the appointment as the origin when the entry has both.
    const ScheduleOrigin plan = scheduleOriginOf(entry);
    EXPECT_EQ(plan.kind, ScheduleOrigin::Kind::plan);
    EXPECT_EQ(plan.route, QStringLiteral("/pacientes/p%2F1/prontuario?tab=tratamento&plan=pl%3F2"));
    EXPECT_EQ(plan.tooltip, QStringLiteral("Abrir o plano de tratamento"));

    // 01:30 UTC on the 17th is still the 16th at the clinic.
    const std::optional<ScheduleAppointmentLine> line = scheduleAppointmentLine(entry, fixed.clock);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, QStringLiteral("16/12/26 · Realizado"));
    // The day in the link has to be the clinic's as well, or the agenda would open on the 17th, a
    // day after the one the text shows.
    EXPECT_EQ(line->route, QStringLiteral("/agenda?appointment=ap%233&date=2026-12-16"));

    // With a patient the sheet leads to that patient's record. The entry without one, further
    // down, falls back to the agenda.
    const std::optional<ScheduleAppointmentSheet> sheet = scheduleAppointmentSheet(entry, fixed.clock);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->when, QStringLiteral("16/12/2026 · 22:30"));
    EXPECT_EQ(sheet->hint, QStringLiteral("Abrir o procedimento na ficha do paciente"));
    EXPECT_EQ(sheet->route, QStringLiteral("/pacientes/p%2F1/prontuario?tab=procedimentos&appointment=ap%233"));

    const QJsonObject noPatient
        = modelsEntry(R"({"appointment": {"id": "9", "status": "completed", "starts_at": "2026-12-16T13:00:00Z"}})");
    EXPECT_FALSE(schedulePatientRoute(noPatient));
    EXPECT_EQ(scheduleOriginOf(noPatient).kind, ScheduleOrigin::Kind::appointment);
    EXPECT_EQ(scheduleAppointmentSheet(noPatient, fixed.clock)->route,
        QStringLiteral("/agenda?appointment=9&date=2026-12-16"));

    // A status that is not known is shown as it came, so the line does not go blank, and without a
    // start the link simply has no day.
    const QJsonObject undated = modelsEntry(R"({"appointment": {"id": "9", "status": "no_way"}})");
    EXPECT_EQ(scheduleAppointmentLine(undated, fixed.clock)->text, QStringLiteral("no_way"));
    EXPECT_EQ(scheduleAppointmentLine(undated, fixed.clock)->route, QStringLiteral("/agenda?appointment=9"));
    EXPECT_EQ(scheduleAppointmentSheet(undated, fixed.clock)->when, QStringLiteral("Sem data"));
    // An appointment with neither status nor start has nothing to show, so there is no line. With
    // a status but no id, as in the next check, the line is there without a link.
    EXPECT_FALSE(scheduleAppointmentLine(modelsEntry(R"({"appointment": {"id": "9"}})"), fixed.clock));
    EXPECT_FALSE(
        scheduleAppointmentLine(modelsEntry(R"({"appointment": {"status": "scheduled"}})"), fixed.clock)->route);
    // The plan's address runs through the patient's record, so a plan without a patient gives no
    // origin.
    EXPECT_EQ(scheduleOriginOf(modelsEntry(R"({"treatment_plan_id": "2"})")).kind, ScheduleOrigin::Kind::none);
}

TEST(ScheduleRowView, WhatARowShowsAndHowWideTheColumnsAre)
{
    const ModelsClock fixed;
    // Holds the address of the clock, so the clock has to outlive the context and every view made
    // from it.
    const ScheduleRowContext income { true, true, true, modelsToday, &fixed.clock };
    const ScheduleRowView unpriced = scheduleRowView(modelsEntry(R"({"id": "1", "amount_cents": 0,
        "installment_number": 2, "linkable_plan": {"id": "p"}, "supplier": "Loja"})"),
        income);
    EXPECT_EQ(unpriced.amountText, QStringLiteral("Sem valor"));
    EXPECT_EQ(unpriced.amountTone, ScheduleAmountTone::unpriced);
    EXPECT_EQ(unpriced.badgeText, QStringLiteral("Pendente · 2ª"));
    // The label stays bare while the badge adds the instalment number, so filtering and comparing
    // by status do not depend on the instalment.
    EXPECT_EQ(unpriced.statusLabel, QStringLiteral("Pendente"));
    EXPECT_EQ(unpriced.badgeTone, BadgeTone::gold);
    EXPECT_EQ(unpriced.dueText, QStringLiteral("—"));
    EXPECT_EQ(unpriced.personText, QStringLiteral("Loja"));
    EXPECT_TRUE(unpriced.linkPlan);

    const ScheduleRowContext expense { false, false, false, modelsToday, &fixed.clock };
    const ScheduleRowView zero = scheduleRowView(modelsEntry(R"({"amount_cents": 0, "linkable_plan": {}})"), expense);
    // The same zero that read as "no value" under the first context is an ordinary amount under
    // this one.
    EXPECT_EQ(zero.amountText, QStringLiteral("R$\u00a00,00"));
    EXPECT_EQ(zero.amountTone, ScheduleAmountTone::expense);
    EXPECT_FALSE(zero.linkPlan);
    const ScheduleRowView hidden
        = scheduleRowView(modelsEntry(R"({"amount_cents": 90000, "amount_hidden": true})"), expense);
    // The hidden flag masks the amount completely, although the entry carries the real 90000
    // cents.
    EXPECT_EQ(hidden.amountText, QStringLiteral("****"));

    // Short of room every column but the actions gives some up; none goes under its minimum, the person
    // column keeps 200 and the actions their whole width.
    const ScheduleColumnWidths narrow = scheduleColumnWidths(400, false);
    // Given 400, the table still takes its minimum of 1014, so the widths can add up to more than
    // the room offered.
    EXPECT_EQ(narrow.total(), 1014);
    EXPECT_EQ(scheduleWideMinimum(false), 1014);
    // The second argument costs 44 more at the minimum, 1058 against 1014, and the two functions
    // have to agree on it.
    EXPECT_EQ(scheduleColumnWidths(600, true).total(), 1058);
    EXPECT_EQ(scheduleWideMinimum(true), 1058);
    // Starts exactly at the minimum and goes up through widths where the columns have to shrink.
    // The total must match to the pixel, so what rounding leaves over has to land in some column.
    for (const int offered : { 1014, 1080, 1171 }) {
        SCOPED_TRACE(offered);
        const ScheduleColumnWidths shrunk = scheduleColumnWidths(offered, false);
        EXPECT_EQ(shrunk.total(), offered);
        EXPECT_EQ(shrunk.person, 200);
        EXPECT_EQ(shrunk.actions, 122);
        EXPECT_GE(shrunk.due, 120);
        EXPECT_GE(shrunk.description, 140);
        EXPECT_GE(shrunk.status, 120);
    }
    // With enough room the person column grows past the 200 it is held to above, and the widths
    // still fill the offer exactly.
    const ScheduleColumnWidths wide = scheduleColumnWidths(1312, false);
    EXPECT_EQ(wide.total(), 1312);
    EXPECT_EQ(wide.description, 260);
    EXPECT_EQ(wide.person, 242);
    EXPECT_EQ(wide.category, 158);
    EXPECT_EQ(scheduleColumnWidths(1313, true).total(), 1313);
}

TEST(ExpensePayment, OpenBalanceNotesNoticesAndBody)
{
    EXPECT_EQ(expenseOpenCents(modelsEntry(R"({"amount_cents": 10000})")), 10000);
    // The remaining amount wins over the full one, and its fraction is cut off, not rounded:
    // 4000.7 gives 4000 and not 4001.
    EXPECT_EQ(expenseOpenCents(modelsEntry(R"({"amount_cents": 10000, "remaining_amount_cents": 4000.7})")), 4000);
    EXPECT_EQ(expenseOpenCents(modelsEntry(R"({})")), 0);
    // A method the form does not know becomes an empty choice, so the field is not preselected
    // with something it cannot show.
    EXPECT_EQ(expensePaymentMethodOf(modelsEntry(R"({"payment_method": "cheque"})")), QString());
    EXPECT_EQ(expensePaymentMethodOf(modelsEntry(R"({"payment_method": "debit_card"})")), QStringLiteral("debit_card"));

    // The note depends on the difference: 10000 less 4000 leaves 6000 open, and 11000 is 1000
    // above the balance. Paying too much still closes the entry, so its notice is the same as for
    // an exact payment. Zero against zero counts as exact.
    const struct
    {
        qint64 paid;
        qint64 open;
        std::optional<QString> note;
        const char* notice;
    } cases[] = {
        { 10000, 10000, std::nullopt, "Pagamento registrado." },
        { 4000, 10000, "Pagamento parcial: ficam em aberto R$\u00a060,00.",
            "Pagamento parcial registrado — o saldo continua em aberto." },
        { 11000, 10000, "Valor acima do saldo em R$\u00a010,00 (juros/multa?). O lançamento fecha como pago.",
            "Pagamento registrado." },
        { 0, 0, std::nullopt, "Pagamento registrado." },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.notice);
        EXPECT_EQ(expensePaymentNote(row.paid, row.open), row.note);
        EXPECT_EQ(expensePaymentNotice(false, row.paid, row.open), QString::fromUtf8(row.notice));
    }
    // The first argument decides alone here: 0 of 100 would otherwise read as a partial payment.
    EXPECT_EQ(expensePaymentNotice(true, 0, 100), QStringLiteral("Comprovante anexado."));

    // The empty method, the missing account and the blank notes must all be left out of the body,
    // not sent as null, as the comparison of whole objects shows.
    ExpensePayment payment { false, QDate(2026, 12, 16), 4000, "", std::nullopt, " ", { "sf9" } };
    EXPECT_EQ(expensePaymentBody(payment).toJson(), modelsEntry(R"({"paid_at": "2026-12-16",
        "splits": [{"amount_cents": 4000}], "receipt_stored_file_ids": ["sf9"]})"));
    // Attaching drops the payment day and the split although both are still filled in, so a
    // receipt can be added without recording a second payment.
    payment.attachOnly = true;
    payment.notes = QStringLiteral("nota");
    EXPECT_EQ(
        expensePaymentBody(payment).toJson(), modelsEntry(R"({"notes": "nota", "receipt_stored_file_ids": ["sf9"]})"));

    // Fine and interest are named just when they are above zero, the fine first. With neither
    // there is no note, not even the opening words.
    EXPECT_EQ(bulkChargesNote(500, 200), QStringLiteral("Baixa em lote · Multa R$\u00a05,00 · Juros R$\u00a02,00"));
    EXPECT_EQ(bulkChargesNote(0, 200), QStringLiteral("Baixa em lote · Juros R$\u00a02,00"));
    EXPECT_EQ(bulkChargesNote(0, 0), std::nullopt);
    // 10000 less 6000 leaves 4000 open. Nothing paid and one cent too much both give no note, so
    // it covers the range strictly between zero and the balance.
    EXPECT_EQ(bulkPartialNote(6000, 10000),
        QStringLiteral("Abaixo do saldo: fica em aberto R$\u00a040,00 (pagamento parcial)."));
    EXPECT_EQ(bulkPartialNote(0, 10000), std::nullopt);
    EXPECT_EQ(bulkPartialNote(10001, 10000), std::nullopt);
    EXPECT_EQ(bulkDialogTitle(1), QStringLiteral("Pagar 1 contas em lote"));
    EXPECT_EQ(bulkSubmitText(1), QStringLiteral("Registrar 1 pagamento"));
    EXPECT_EQ(bulkSubmitText(3), QStringLiteral("Registrar 3 pagamentos"));
    EXPECT_EQ(bulkSuccessNotice(1), QStringLiteral("Pagamento registrado."));
    EXPECT_EQ(bulkSuccessNotice(4), QStringLiteral("4 pagamentos registrados."));
    EXPECT_EQ(bulkPartialWarning(2, 3),
        QStringLiteral("2 de 3 registrados. As contas que falharam continuam na lista, com o motivo."));
}

TEST(FinancialNotices, HoldersPaymentsValuesAndCounts)
{
    const ModelsClock fixed;
    // What is owed to the clinic is named by its patient and does not fall back to the supplier.
    // What the clinic owes goes by supplier, then category, then a fixed text, so the third row
    // ignores the patient.
    const struct
    {
        const char* entry;
        bool receivable;
        const char* holder;
    } holders[] = {
        { R"({"patient_name": "Ana", "supplier": "Loja"})", true, "Ana" },
        { R"({"supplier": "Loja"})", true, "Sem paciente" },
        { R"({"patient_name": "Ana", "supplier": "Loja"})", false, "Loja" },
        { R"({"category": {"name": "Luz"}})", false, "Luz" },
        { R"({})", false, "Sem titular" },
    };
    for (const auto& row : holders)
        EXPECT_EQ(noticeHolderName(modelsEntry(row.entry), row.receivable), QString::fromUtf8(row.holder)) << row.entry;
    EXPECT_EQ(noticeDueText(modelsEntry(R"({"due_date": "2026-12-31"})")), QStringLiteral("31/12/2026"));
    // An unreadable day is treated like a missing one, so the raw text does not reach the notice.
    EXPECT_EQ(noticeDueText(modelsEntry(R"({"due_date": "amanhã"})")), QStringLiteral("Sem data"));
    EXPECT_EQ(noticeDueText(modelsEntry(R"({})")), QStringLiteral("Sem data"));
    EXPECT_EQ(noticePaymentText(modelsEntry(R"({})")), QStringLiteral("A combinar"));
    EXPECT_EQ(
        noticePaymentText(modelsEntry(R"({"payment_method": "bank_transfer"})")), QStringLiteral("Transferência"));
    // The remaining amount is what is still owed, so it replaces the full one when present: 200 of
    // 500 shows as R$ 2,00.
    EXPECT_EQ(noticeValueText(modelsEntry(R"({"amount_cents": 500, "remaining_amount_cents": 200})")),
        QStringLiteral("R$\u00a02,00"));
    EXPECT_EQ(noticeValueText(modelsEntry(R"({"amount_cents": 500})")), QStringLiteral("R$\u00a05,00"));
    EXPECT_EQ(noticeCountText(0), QStringLiteral("0 avisos para resolver"));
    EXPECT_EQ(noticeCountText(1), QStringLiteral("1 aviso para resolver"));
    EXPECT_EQ(noticeCountSuffix(0), QString());
    EXPECT_EQ(noticeCountSuffix(3), QStringLiteral(" (3)"));
    // 01:00 UTC on the 17th is 22:00 on the 16th at the clinic, so the plan's creation day also
    // goes through the clock.
    EXPECT_EQ(noticePlanCreatedText(modelsEntry(R"({"created_at": "2026-12-17T01:00:00Z"})"), fixed.clock),
        QStringLiteral("16/12/2026"));
    EXPECT_EQ(noticePlanValueText(modelsEntry(R"({})")), QStringLiteral("—"));
    EXPECT_EQ(noticePlanValueText(modelsEntry(R"({"budget": {"final_value_cents": 466000}})")),
        QStringLiteral("R$\u00a04.660,00"));
}

TEST(FinancialNoticePreferences, MissingChoicesShowTheirDefaultsAndTheDaysAreHeldToNinety)
{
    // Settings that were not saved yet still give a value for every flag. The revenue goal is the
    // one that starts switched off.
    const QHash<QString, bool> defaults = financialNoticeFlags(QJsonObject {});
    EXPECT_EQ(defaults,
        (QHash<QString, bool> { { "parcela_vencida", true }, { "parcela_proxima", true }, { "despesa_vencida", true },
            { "despesa_proxima", true }, { "meta_receita", false } }));
    EXPECT_EQ(financialNoticeDaysText(QJsonObject {}), QStringLiteral("3"));
    // A blank field goes back to the default of 3, while a typed 0 is kept as a choice. The last
    // number does not fit in 32 bits and must still be held to 90, not taken for unreadable and
    // turned into 3.
    const struct
    {
        const char* typed;
        int sent;
    } cases[] = { { "", 3 }, { " ", 3 }, { "0", 0 }, { "7", 7 }, { "95", 90 }, { "99999999999", 90 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QJsonObject sent = financialNoticePreferences(defaults, QString::fromLatin1(c.typed));
        EXPECT_EQ(sent.value(u"dias_antecedencia"), QJsonValue(c.sent));
        // Five flags and the number of days make six keys, so a flag left at its default is sent
        // as well.
        EXPECT_EQ(sent.size(), 6) << "every flag goes with the days";
    }
}

// Asking returns the history to send, or nothing when the question is refused. The conversation
// then counts as busy until an answer or a forecast arrives, so the order of calls in this test
// matters.
TEST(FinancialAssistant, OneRequestAtATimeWithTheConversationAsHistory)
{
    FinancialAiConversation conversation;
    // Insights made of blanks add no message, so the conversation does not open with an empty
    // bubble.
    conversation.insightsArrived(QStringLiteral("  "));
    EXPECT_TRUE(conversation.messages().isEmpty());
    const std::optional<QJsonArray> first = conversation.ask(QStringLiteral("  Qual a receita?  "));
    ASSERT_TRUE(first);
    // The history holds what came before the question and not the question itself, so the first
    // one goes out with an empty list.
    EXPECT_TRUE(first->isEmpty());
    EXPECT_TRUE(conversation.isSending());
    // While a request is under way both kinds of question are refused, and the refused text must
    // not show up in the history checked below.
    EXPECT_FALSE(conversation.ask(QStringLiteral("Outra")));
    EXPECT_FALSE(conversation.askForecast());
    conversation.answered(QStringLiteral("R$ 10"));
    // The conversation is free again by now, so this refusal comes from the blank text alone.
    EXPECT_FALSE(conversation.ask(QStringLiteral("   ")));
    const std::optional<QJsonArray> second = conversation.ask(QStringLiteral("E o saldo?"));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second,
        QJsonDocument::fromJson(R"([{"role": "user", "content": "Qual a receita?"},
        {"role": "assistant", "content": "R$ 10"}])")
            .array());
    // An empty answer still ends the request, or the conversation would stay busy and the forecast
    // on the next line would be refused.
    conversation.answered(QString());
    EXPECT_TRUE(conversation.askForecast());
    conversation.forecastArrived(QString());
    EXPECT_EQ(conversation.messages().last().content, QStringLiteral("📈 Previsão (30 dias)\n\n"));
    // Two questions and two answers fill positions 0 to 3, the empty answer included, so the
    // forecast's own request is at 4 and its result at 5.
    EXPECT_EQ(conversation.messages().at(4).content, QStringLiteral("Previsão de receita (30 dias)"));

    FinancialAiConversation insights;
    insights.insightsArrived(QStringLiteral("Receita subiu"));
    // Insights arrive without being asked for, so a conversation holding just them still counts as
    // one the user has not started.
    EXPECT_FALSE(insights.hasUserMessage());
    EXPECT_EQ(insights.messages().first().content, QStringLiteral("📊 Insights do mês\n\nReceita subiu"));

    // Wraps the status the way a failed request arrives, as a stored exception, so the rule has to
    // find out its type for itself.
    const auto failure = [](int status) {
        return std::make_exception_ptr(RequestFailure(ApiRequest::get("/v1/financial/ai/ask"), status, {}, {}));
    };
    // Status 501 has a text of its own and ignores both fallbacks. Another failed request takes
    // the first fallback, and an error that is not a request failure takes the second.
    EXPECT_EQ(financialAiFailureText(failure(501), "a", "b"),
        QStringLiteral("A IA financeira ainda não está configurada nesta instância."));
    EXPECT_EQ(financialAiFailureText(failure(500), "a", "b"), QStringLiteral("a"));
    EXPECT_EQ(financialAiFailureText(std::make_exception_ptr(std::runtime_error("x")), "a", "b"), QStringLiteral("b"));
}

TEST(BankSuggestions, FoldedMatchesInListOrder)
{
    EXPECT_EQ(brazilianBanks().size(), 49);
    EXPECT_EQ(bankSuggestions(QString(), false).size(), 49);
    // With the second argument true the typed text does not narrow the list. "caixa economica"
    // with it false, below, gives a single bank.
    EXPECT_EQ(bankSuggestions(QStringLiteral("ban"), true).size(), 49);
    // Accents and case are ignored, so "itau" finds "Itaú".
    EXPECT_EQ(bankSuggestions(QStringLiteral("itau"), false), QStringList({ "341 - Itaú Unibanco" }));
    // The code is part of the text searched, so a bank can be found by number as well as by name.
    EXPECT_EQ(bankSuggestions(QStringLiteral("341"), false), QStringList({ "341 - Itaú Unibanco" }));
    EXPECT_EQ(
        bankSuggestions(QStringLiteral("caixa economica"), false), QStringList({ "104 - Caixa Econômica Federal" }));
    EXPECT_EQ(bankSuggestions(QStringLiteral("brb"), false), QStringList({ "070 - BRB - Banco de Brasília" }));
    EXPECT_TRUE(bankSuggestions(QStringLiteral("cooperativa xyz"), false).isEmpty());
}
