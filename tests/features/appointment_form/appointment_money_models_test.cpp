// The rules behind the form's further activities, supplies and financial tab, without widgets.

#include "features/appointment_form/money/models/additional_service.h"
#include "features/appointment_form/money/models/appointment_money_state.h"
#include "features/appointment_form/money/models/financial_summary.h"
#include "features/appointment_form/money/models/patient_schedule.h"
#include "features/appointment_form/money/models/plan_linked_rows.h"
#include "features/appointment_form/money/models/supply_composition.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Builds one schedule entry as JSON. An empty due leaves the key out altogether, because the
// status test tells an undated entry by the missing key; zero paidCents is left out too. due must
// not be null, since its first character is read.
QJsonObject moneyModelEntry(const char* id, qint64 cents, const char* status, const char* due, qint64 paidCents = 0)
{
    QJsonObject entry { { "id", id }, { "amount_cents", cents }, { "status", status } };
    if (due[0] != '\0')
        entry.insert("due_date", due);
    if (paidCents > 0)
        entry.insert("paid_cents", paidCents);
    return entry;
}

} // namespace

// Each summary goes through both functions, so the alert's flags and the badge's text and tooltip
// are checked against the same input and cannot drift apart.
TEST(AppointmentMoneyModels, FinancialAlertFromTheSummary)
{
    struct Case
    {
        const char* name;
        QJsonObject summary;
        bool overdue;
        bool balance;
        QString badge;
        QString tooltip;
    };
    const QList<Case> cases {
        { "flag false wins over an amount",
            { { "has_overdue_installments", false }, { "overdue_installments_cents", 5000 } }, false, false,
            "Sem saldo devedor", "" },
        { "amount without flag", { { "overdue_installments_cents", 5000 } }, true, false,
            QStringLiteral("Parcelas vencidas: R$\u00a050,00"), "Ver na aba Financeiro" },
        { "first amount preferred", { { "overdue_installments_cents", 101 }, { "plan_overdue_payments_cents", 9999 } },
            true, false, QStringLiteral("Parcelas vencidas: R$\u00a01,01"), "Ver na aba Financeiro" },
        { "plan amount alone", { { "plan_overdue_payments_cents", 33333 } }, true, false,
            QStringLiteral("Parcelas vencidas: R$\u00a0333,33"), "Ver na aba Financeiro" },
        { "flag without amount", { { "has_overdue_installments", true } }, true, false, "Parcelas vencidas",
            "Ver na aba Financeiro" },
        { "balance and sessions", { { "balance_due_cents", 1 }, { "plan_remaining_sessions", 3 } }, false, true,
            "Saldo devedor em orçamento", "Ver na aba Financeiro · 3 sessões de plano restantes" },
        { "nothing owed", {}, false, false, "Sem saldo devedor", "" },
    };
    for (const Case& c : cases) {
        // All cases fail on the same lines, so the trace is what names the one that broke.
        SCOPED_TRACE(c.name);
        const FinancialAlertSummary alert = financialAlertSummary(c.summary);
        EXPECT_EQ(alert.hasOverdue, c.overdue);
        EXPECT_EQ(alert.hasBalance, c.balance);
        const FinancialMiniSummary mini = financialMiniForSummary(c.summary);
        EXPECT_EQ(mini.text, c.badge);
        EXPECT_EQ(mini.tooltip, c.tooltip);
    }
    // Without a plan name the badge only says the session is included; with one, the name appears
    // in quotes in the tooltip.
    EXPECT_EQ(financialMiniForPlan(std::nullopt).text, "Inclusa no plano, sem cobrança");
    EXPECT_EQ(financialMiniForPlan(QStringLiteral("Ortodontia")).tooltip, "Sessão inclusa no plano \"Ortodontia\"");
}

// Runs status, label, tone and payability for one entry per row, then checks which entries the
// patient's list keeps and in what order.
TEST(AppointmentMoneyModels, ScheduleStatusesOrderAndTypes)
{
    // The day is passed in rather than read from the clock, so the expected statuses stay true
    // whenever the test runs.
    const QDate today(2024, 3, 11);
    struct Case
    {
        QJsonObject entry;
        QString label;
        BadgeTone tone;
        bool payable;
    };
    // Entries a and c lie one day either side of today: due on the 10th is overdue, due on the
    // 12th is still open. Entry d shows that a due date with a time of day is understood and that
    // a part-paid entry can be overdue. Paid, in-review and cancelled entries keep their own label
    // although their dates have passed.
    const QList<Case> cases {
        { moneyModelEntry("a", 100, "pending", "2024-03-10"), "Vencido", BadgeTone::danger, true },
        { moneyModelEntry("b", 100, "pending", ""), "Pendente", BadgeTone::gold, true },
        { moneyModelEntry("c", 100, "pending", "2024-03-12"), "Em aberto", BadgeTone::info, true },
        { moneyModelEntry("d", 100, "partial", "2024-03-01T23:30:00"), "Vencido", BadgeTone::danger, true },
        { moneyModelEntry("e", 100, "paid", "2024-01-01"), "Pago", BadgeTone::success, false },
        { moneyModelEntry("f", 100, "in_review", "2024-03-01"), "Em análise", BadgeTone::sage, false },
        { moneyModelEntry("g", 100, "cancelled", "2024-03-01"), "Cancelado", BadgeTone::neutral, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.value("id").toString().toStdString());
        const QString status = effectiveEntryStatus(c.entry, today);
        // Undated is a separate input because a pending entry reads "Pendente" without a date but
        // "Em aberto" with a future one.
        const bool undated = !c.entry.contains("due_date");
        EXPECT_EQ(entryStatusLabel(status, undated), c.label);
        EXPECT_EQ(entryStatusTone(status, undated), c.tone);
        EXPECT_EQ(entryTakesPayment(status), c.payable);
    }

    // Long overdue, yet it must not be listed: an entry whose category type is expense is filtered
    // out, while entries with no category at all are kept.
    QJsonObject expense = moneyModelEntry("x", 100, "pending", "2024-01-01");
    expense.insert("category", QJsonObject { { "type", "expense" } });
    QJsonObject income = moneyModelEntry("y", 100, "pending", "2024-03-10");
    income.insert("category", QJsonObject { { "type", "income" } });
    const JsonList listed = patientScheduleEntries(
        { income, moneyModelEntry("n", 1, "pending", ""), expense, moneyModelEntry("z", 1, "pending", "2024-01-05") });
    QStringList ids;
    for (const QJsonObject& entry : listed)
        ids.append(entry.value("id").toString());
    // The input order is y, n, x, z. The result runs by due date, 5 January before 10 March, with
    // the undated n last and the expense x gone.
    EXPECT_EQ(ids, (QStringList { "z", "y", "n" }));
    EXPECT_EQ(scheduleDateText(income, u"due_date"), "10/03/2024");
    // A date key that the entry lacks gives a dash instead of an empty text.
    EXPECT_EQ(scheduleDateText(income, u"paid_at"), "—");
}

// Sums whole cents over each list and compares the four totals, then checks that they agree with
// one another.
TEST(AppointmentMoneyModels, ScheduleTotalsAddUpToTheCent)
{
    const QDate today(2024, 3, 11);
    struct Case
    {
        const char* name;
        JsonList entries;
        PatientScheduleTotals totals;
    };
    // In the first case a paid entry counts in full without any paid amount: 33333 paid, 33333
    // overdue since February and 33334 due in April leave 66667 open. In the second, 999 less 333
    // leaves 666 overdue, plus 1 not yet due makes 667 open. The 99999 paid on 15050 counts as
    // 15050 only, so open cannot go negative. In the fourth, 250 and 400 give 650, as paid_cents
    // is ignored when paid_amount_cents is present.
    const QList<Case> cases {
        { "three installments of an odd whole",
            { moneyModelEntry("1", 33333, "paid", "2024-01-10"), moneyModelEntry("2", 33333, "pending", "2024-02-10"),
                moneyModelEntry("3", 33334, "pending", "2024-04-10") },
            { .total = 100000, .paid = 33333, .open = 66667, .overdue = 33333 } },
        { "single cents and a partial payment",
            { moneyModelEntry("1", 1, "pending", "2024-04-01"),
                moneyModelEntry("2", 999, "partial", "2024-03-01", 333) },
            { .total = 1000, .paid = 333, .open = 667, .overdue = 666 } },
        { "cancelled counts nowhere, overpaid is capped",
            { moneyModelEntry("1", 5050, "cancelled", "2024-03-01"),
                moneyModelEntry("2", 15050, "partial", "2024-05-01", 99999) },
            { .total = 15050, .paid = 15050, .open = 0, .overdue = 0 } },
        { "the paid amount under its own key, before the older one",
            { QJsonObject { { "id", "1" }, { "amount_cents", 1000 }, { "status", "partial" },
                  { "due_date", "2024-04-01" }, { "paid_amount_cents", 250 } },
                QJsonObject { { "id", "2" }, { "amount_cents", 1000 }, { "status", "partial" },
                    { "due_date", "2024-04-01" }, { "paid_amount_cents", 400 }, { "paid_cents", 900 } } },
            { .total = 2000, .paid = 650, .open = 1350, .overdue = 0 } },
        { "large amounts stay exact",
            { moneyModelEntry("1", 900719925474099, "pending", ""), moneyModelEntry("2", 1, "pending", "") },
            { .total = 900719925474100, .paid = 0, .open = 900719925474100, .overdue = 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PatientScheduleTotals totals = patientScheduleTotals(c.entries, today);
        EXPECT_EQ(totals.total, c.totals.total);
        EXPECT_EQ(totals.paid, c.totals.paid);
        EXPECT_EQ(totals.open, c.totals.open);
        EXPECT_EQ(totals.overdue, c.totals.overdue);
        // Holds for every case whatever its figures: each counted cent is either paid or open, and
        // overdue is a part of open, not a third share.
        EXPECT_EQ(totals.paid + totals.open, totals.total);
    }
}

// Covers the supply helpers one by one: merging two lists, showing and limiting quantities, naming
// tabs, reading an entry and building the payload.
TEST(AppointmentMoneyModels, SuppliesMergeFormatAndPayload)
{
    // The two lists overlap on purpose: A is in both with different quantities, C is only in the
    // plan, and the plan sets B to zero.
    const SupplyList procedure { { "A", "Luva", "par", 2 }, { "B", "Gaze", "un", 1 } };
    const SupplyList plan { { "A", "Luva", "par", 3 }, { "C", "Fio", "m", 1 }, { "B", "Gaze", "un", 0 } };
    // The plan's quantity replaces the procedure's, so A becomes 3 and not 5. C is added, and B's
    // zero takes the line out.
    EXPECT_EQ(
        mergePlanNextComposition(procedure, plan), (SupplyList { { "A", "Luva", "par", 3 }, { "C", "Fio", "m", 1 } }));
    // A line that is already zero in the procedure's own list stays when the plan says zero as
    // well.
    EXPECT_EQ(
        mergePlanNextComposition({ { "A", "", "", 0 } }, { { "A", "", "", 0 } }), (SupplyList { { "A", "", "", 0 } }));

    // Whole quantities show no decimals; others get two, with a decimal comma and no thousands
    // separator.
    EXPECT_EQ(formatSupplyQuantity(2), "2");
    EXPECT_EQ(formatSupplyQuantity(1.5), "1,50");
    EXPECT_EQ(formatSupplyQuantity(1234.25), "1234,25");
    // Quantities are held between 0 and 9999, so -0.5 becomes 0 and 10000 becomes 9999.
    EXPECT_EQ(clampSupplyQuantity(0.5 - 1), 0);
    EXPECT_EQ(clampSupplyQuantity(10000), 9999);
    // Only names that occur more than once are numbered, counting from 1, so the single "Consulta"
    // stays bare.
    EXPECT_EQ(compositionTabLabels({ "Consulta", "Curativo", "Curativo" }),
        (QStringList { "Consulta", "Curativo 1", "Curativo 2" }));

    // The stock id arrives as a number and is kept as text, which lets it match ids held as
    // strings; a missing unit reads as empty.
    const SupplyEntry read = supplyEntryFromJson({ { "stock_item_id", 7 }, { "name", "Resina" }, { "quantity", 2.5 } });
    EXPECT_EQ(read, (SupplyEntry { "7", "Resina", "", 2.5 }));
    // A removed item goes back with zero so the service drops it from this appointment.
    EXPECT_EQ(appointmentSuppliesPayload({ { "A", "Luva", "par", 4 } }, procedure),
        (QJsonArray {
            QJsonObject { { "stock_item_id", "A" }, { "item_name", "Luva" }, { "unit", "par" }, { "quantity", 4 } },
            QJsonObject { { "stock_item_id", "B" }, { "item_name", "Gaze" }, { "unit", "un" }, { "quantity", 0 } } }));
}

// Applies a series of quantity changes to a composition and checks what remains, whether it counts
// as touched, and that its base is left alone.
TEST(AppointmentMoneyModels, PlanSuppliesJoinAndLeaveTheComposition)
{
    // Carries no quantity of its own, because the amount comes from the delta. It shares the stock
    // id with the loaded line below but not the name, so joining the two proves that lines are
    // matched by id.
    const SupplyEntry gel { .stockItemId = "11", .itemName = "Gel clareador", .unit = "seringa" };
    const SupplyEntry loaded { .stockItemId = "11", .itemName = "Gel", .quantity = 2 };
    struct Case
    {
        const char* name;
        SupplyList start;
        QList<double> deltas;
        QList<double> quantities;
        bool touched;
    };
    // Adding 1 to the loaded quantity of 2 gives a single line of 3, not a second line. Going up
    // and back down removes the line yet still counts as touched, while lowering a supply that is
    // not there leaves the composition untouched.
    const QList<Case> cases {
        { "marked twice", {}, { 1, 1 }, { 2 }, true },
        { "marked twice, unmarked once", {}, { 1, 1, -1 }, { 1 }, true },
        { "unmarked down to nothing", {}, { 1, -1 }, {}, true },
        { "unmarking an absent supply changes nothing", {}, { -1 }, {}, false },
        { "joins a loaded line", { loaded }, { 1 }, { 3 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Current and base start equal, so any difference afterwards comes from the bumps.
        SupplyComposition composition { .current = c.start, .base = c.start };
        for (const double delta : c.deltas)
            bumpPlanSupply(composition, gel, delta);
        QList<double> quantities;
        for (const SupplyEntry& entry : composition.current)
            quantities.append(entry.quantity);
        EXPECT_EQ(quantities, c.quantities);
        EXPECT_EQ(composition.touched, c.touched);
        // The base must keep the loaded state, since the payload compares against it to find
        // removed items.
        EXPECT_EQ(composition.base, c.start);
    }
    SupplyComposition fresh;
    bumpPlanSupply(fresh, gel, 1);
    // Stops the test here if the line is missing, as the next lines index into the list. A new
    // line takes its name and unit from the supply passed in.
    ASSERT_EQ(fresh.current.size(), 1);
    EXPECT_EQ(fresh.current[0].itemName, QStringLiteral("Gel clareador"));
    EXPECT_EQ(fresh.current[0].unit, QStringLiteral("seringa"));
}

// Walks one state through adding and removing plan sessions, so each step relies on the rows left
// by the step before.
TEST(AppointmentMoneyModels, PlanSessionsAsFurtherActivities)
{
    AppointmentMoneyState state;
    // Filled in before the next addRow, because adding a row may move the others and leave this
    // reference dangling.
    AdditionalService& typed = state.addRow();
    typed.procedureId = QStringLiteral("103");
    typed.label = QStringLiteral("Restauração");
    // Left blank so that the first session has a row to fill.
    state.addRow();
    const PlanLinkedActivity session { .planId = "1",
        .planItemId = "2",
        .procedureId = "106",
        .label = "Clareamento dental",
        .roomMinutes = 60,
        .professionalMinutes = 40 };

    // A procedure fills the first blank row; a category always gets a row of its own.
    addPlanLinkedActivity(state, session, 45);
    // Still two rows: the session took the blank one. Its own 60 room minutes win over the slot of
    // 45 passed along with it.
    ASSERT_EQ(state.additional.size(), 2);
    const AdditionalService& filled = state.additional[1];
    EXPECT_EQ(filled.procedureId, QStringLiteral("106"));
    EXPECT_TRUE(filled.confirmed);
    EXPECT_EQ(filled.durationText, QStringLiteral("60"));
    EXPECT_EQ(filled.professionalDurationText, QStringLiteral("40"));
    EXPECT_EQ(additionalServiceSubtitle(filled, QString(), std::nullopt),
        QStringLiteral("60 min em sala · 40 min c/ profissional · sessão do plano"));
    // Has a category but no procedure yet, so the slot's 45 minutes are not applied and the
    // duration stays empty.
    addPlanLinkedActivity(
        state, { .planId = "1", .planItemId = "3", .pendingCategoryId = "c1", .label = "Odonto" }, 45);
    ASSERT_EQ(state.additional.size(), 3);
    EXPECT_EQ(state.additional[2].pendingCategoryId, QStringLiteral("c1"));
    EXPECT_TRUE(state.additional[2].durationText.isEmpty());
    // A procedure that declares no minutes lasts the agenda's slot.
    addPlanLinkedActivity(state, { .planId = "1", .planItemId = "4", .procedureId = "107", .label = "Raio X" }, 45);
    ASSERT_EQ(state.additional.size(), 4);
    EXPECT_EQ(state.additional[3].durationText, QStringLiteral("45"));
    EXPECT_TRUE(removePlanLinkedActivity(state, "4"));

    EXPECT_TRUE(hasPlanLinkedActivity(state, "2"));
    // The typed row has no plan item, and an empty id must not match it.
    EXPECT_FALSE(hasPlanLinkedActivity(state, ""));
    // The return value tells whether a row was removed, so a second call with the same id gives
    // false.
    EXPECT_TRUE(removePlanLinkedActivity(state, "2"));
    EXPECT_FALSE(removePlanLinkedActivity(state, "2"));
    // Clears the category row, the last one linked to a plan, and keeps the row typed by hand.
    removePlanLinkedActivities(state);
    ASSERT_EQ(state.additional.size(), 1);
    EXPECT_EQ(state.additional[0].label, QStringLiteral("Restauração"));
}

// Follows one row through its fallbacks: a typed duration comes first, then the procedure's
// minutes, then a default of 30.
TEST(AppointmentMoneyModels, AdditionalRowDurationsAndSummary)
{
    struct Case
    {
        QString text;
        std::optional<QString> error;
    };
    // The true argument permits zero, as further activities may take no time. Blank text passes as
    // well, whereas negative numbers and words are refused.
    for (const Case& c : QList<Case> { { "", std::nullopt }, { "  ", std::nullopt }, { "0", std::nullopt },
             { "-5", "Informe a duração em minutos." }, { "abc", "Informe a duração em minutos." } }) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(validateDurationText(c.text, true), c.error);
    }
    // With zero not permitted, the same text is refused with a message of its own.
    EXPECT_EQ(validateDurationText("0", false), "Use ao menos 1 minuto na atividade principal.");

    AdditionalService row { .label = "Procedimento X", .procedureMinutes = 40 };
    EXPECT_EQ(additionalRoomMinutes(row), 40);
    EXPECT_EQ(steppedMinutes(additionalRoomMinutes(row), 5), 45);
    // Stepping stops at both ends: 3 less 5 gives 0, and 1438 plus 5 gives 1440, the minutes in a
    // day.
    EXPECT_EQ(steppedMinutes(3, -5), 0);
    EXPECT_EQ(steppedMinutes(1438, 5), 1440);
    EXPECT_EQ(additionalProfessionalStepBase(row), 40);
    // A typed zero is a value and not a blank, so stepping starts from 0 instead of falling back
    // to 40.
    row.professionalDurationText = "0";
    EXPECT_EQ(additionalProfessionalStepBase(row), 0);
    row.professionalDurationText.clear();
    row.procedureMinutes = 0;
    EXPECT_EQ(additionalRoomMinutes(row), 30);

    // The professional differs from the main one, so the name is shown. The room is overridden
    // without a name, which reads as "sem sala".
    row.durationText = "30";
    row.professionalDurationText = "15";
    row.professionalOverridden = true;
    row.professionalName = "Dr. Bruno Lima";
    row.roomOverridden = true;
    EXPECT_EQ(additionalServiceSubtitle(row, "Dra. Ana Souza", QStringLiteral("Consultório 1")),
        "30 min em sala · 15 min c/ profissional · Dr. Bruno Lima · sem sala");
    // The row's own professional is named as the team knows them.
    const JsonList members { QJsonObject { { "name", "Dr. Bruno Lima" }, { "display_name", "Bruno" } } };
    EXPECT_EQ(additionalServiceSubtitle(row, "Dra. Ana Souza", QStringLiteral("Consultório 1"), members),
        "30 min em sala · 15 min c/ profissional · Bruno · sem sala");
    // Zero professional minutes drop out of the subtitle. So does the professional, who now equals
    // the main one although the override flag is still set.
    row.professionalDurationText = "0";
    row.professionalName = "Dra. Ana Souza";
    row.roomOverridden = false;
    row.planItemId = "pi1";
    EXPECT_EQ(additionalServiceSubtitle(row, "Dra. Ana Souza", QStringLiteral("Consultório 1")),
        "30 min em sala · sessão do plano");
}

// Sends one set of rows through the three ways of saving: a new appointment, a new one with
// adjusted supplies, and an edit of an existing one.
TEST(AppointmentMoneyModels, PayloadKeysOfFurtherActivities)
{
    AppointmentMoneyState state;
    AdditionalService& first = state.addRow();
    first.label = "Curativo";
    first.durationText = "0";
    first.professionalDurationText = "10";
    first.roomOverridden = true;
    // Has a duration but no label, and is removed by key before any payload is built.
    AdditionalService& blank = state.addRow();
    blank.durationText = "20";
    const int blankKey = blank.key; // the next row may move the rows, and this reference with them
    AdditionalService& third = state.addRow();
    third.label = "Raio-X";
    third.procedureMinutes = 15;
    third.planId = "p1";
    third.composition = SupplyComposition {
        .current = { { "A", "Filme", "un", 2 } }, .base = { { "A", "Filme", "un", 1 } }, .touched = true
    };
    state.removeRow(blankKey);
    // The fourth row gets key 3 although one row was removed, so a key is not handed out twice and
    // still names the same row after a removal.
    EXPECT_EQ(state.addRow().key, 3);
    state.removeRow(3);

    // The service arrays run in parallel, one position for each activity, and null fills a
    // position that has nothing to say. The main activity already holds the first position in
    // each.
    const QJsonObject main { { "service", "Consulta" }, { "professional_name", "Dra. Ana Souza" },
        { "professional_user_id", 1 }, { "room", "Consultório 1" }, { "starts_at", "2030-03-04T18:30:00.000Z" },
        { "ends_at", "2030-03-04T19:00:00.000Z" }, { "professional_duration_minutes", QJsonValue::Null },
        { "services", QJsonArray { "Consulta" } }, { "service_durations", QJsonArray { 30 } },
        { "service_professional_durations", QJsonArray { QJsonValue::Null } },
        { "service_plan_items", QJsonArray { QJsonValue::Null } },
        { "service_assignments", QJsonArray { QJsonValue::Null } },
        { "service_pending_categories", QJsonArray { QJsonValue::Null } },
        { "service_supplies", QJsonArray { QJsonValue::Null } } };

    QJsonObject created = main;
    // No existing appointment is given, so the further activities are appended to the arrays of
    // the booking itself.
    insertAppointmentMoneyKeys(created, state, std::nullopt);
    EXPECT_EQ(created.value("services"), (QJsonArray { "Consulta", "Curativo", "Raio-X" }));
    // The typed "0" stays 0, while the blank duration of the last row falls back to its
    // procedure's 15 minutes.
    EXPECT_EQ(created.value("service_durations"), (QJsonArray { 30, 0, 15 }));
    EXPECT_EQ(created.value("service_professional_durations"), (QJsonArray { QJsonValue::Null, 10, QJsonValue::Null }));
    // The row knows its plan but no plan item, and the item's key is left out rather than sent
    // empty.
    EXPECT_EQ(created.value("service_plan_items"),
        (QJsonArray { QJsonValue::Null, QJsonValue::Null, QJsonObject { { "plan_id", "p1" } } }));
    // Only the room was overridden, yet the assignment is sent whole: the professional is copied
    // from the main booking and the room is null.
    EXPECT_EQ(created.value("service_assignments").toArray().at(1),
        (QJsonObject {
            { "professional_name", "Dra. Ana Souza" }, { "professional_user_id", 1 }, { "room", QJsonValue::Null } }));
    // The same item is in current and base, so it gives one line and no extra zero line.
    EXPECT_EQ(created.value("service_supplies").toArray().at(2).toArray().size(), 1);
    EXPECT_FALSE(created.contains("supplies"));
    EXPECT_FALSE(created.contains("additional_appointments"));

    // An emptied composition still has to be sent, because the removal shows only by comparing it
    // with the base.
    state.main = SupplyComposition { .current = {}, .base = { { "B", "Gaze", "un", 1 } }, .touched = true };
    state.applyCompositionToRecurrence = true;
    QJsonObject adjusted = main;
    insertAppointmentMoneyKeys(adjusted, state, std::nullopt);
    const QJsonArray zeroed { QJsonObject {
        { "stock_item_id", "B" }, { "item_name", "Gaze" }, { "unit", "un" }, { "quantity", 0 } } };
    EXPECT_EQ(adjusted.value("supplies"), zeroed);
    EXPECT_EQ(adjusted.value("apply_composition_to_recurrence"), true);
    // The main activity's supplies appear twice, under "supplies" and at its own position in the
    // array, and the two must agree.
    EXPECT_EQ(adjusted.value("service_supplies").toArray().first(), zeroed);

    QJsonObject edited { { "service", "Consulta" }, { "ends_at", "2030-03-04T19:00:00.000Z" },
        { "confirmed_warnings", QJsonArray { "x" } }, { "ignore_conflicts", true } };
    // With an existing appointment the added rows go into a nested booking, and the edited one
    // gets no services array.
    insertAppointmentMoneyKeys(
        edited, state, QJsonObject { { "id", 42 }, { "primary_appointment_id", QJsonValue::Null } });
    EXPECT_FALSE(edited.contains("services"));
    const QJsonObject second = edited.value("additional_appointments").toObject();
    // Holds the added services alone, without "Consulta", and starts at the moment the main
    // booking ends.
    EXPECT_EQ(second.value("services"), (QJsonArray { "Curativo", "Raio-X" }));
    EXPECT_EQ(second.value("starts_at"), "2030-03-04T19:00:00.000Z");
    // The existing appointment has no primary of its own, so its id 42 becomes the primary of the
    // added booking.
    EXPECT_EQ(second.value("primary_appointment_id"), 42);
    // Adds up typed professional minutes only: 10 from the first row and nothing from the blank
    // one, whose 15 room minutes do not count.
    EXPECT_EQ(second.value("professional_duration_minutes"), 10);
    // The main composition is still marked as touched, but its supplies must not be repeated in
    // the added booking.
    EXPECT_FALSE(second.contains("supplies"));
    EXPECT_FALSE(second.contains("confirmed_warnings"));
    // The override belongs to the main booking's confirmed warnings; added services are checked anew.
    EXPECT_FALSE(second.contains("ignore_conflicts"));
}
