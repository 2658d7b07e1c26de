// The patient's money rules without widgets: key figures, effective statuses and their labels, overdue
// instalments, why an entry may not be deleted, entry names, the schedule's split, filters and order. The
// clinic's day is fixed: 16 December 2026.

#include "core/state/provider_scope.h"
#include "core/theme/badge_tone.h"
#include "core/time/clinic_clock.h"
#include "domain/financial/patient_entry_status.h"
#include "features/patient_financial/models/patient_financial_rules.h"

#include "service_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

const QDate financialRulesToday(2026, 12, 16);

QJsonObject entryOf(std::initializer_list<QPair<QString, QJsonValue>> fields)
{
    QJsonObject entry;
    for (const auto& [key, value] : fields)
        entry.insert(key, value);
    return entry;
}

// Appointment instants are read on the clinic's clock, three hours behind UTC.
class PatientFinancialRules : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }
};

QStringList idsOf(const JsonList& entries)
{
    QStringList ids;
    for (const QJsonObject& entry : entries)
        ids.append(entry.value(u"id").toString());
    return ids;
}

TEST_F(PatientFinancialRules, EffectiveStatusLabelAndTone)
{
    struct Case
    {
        const char* name;
        QJsonObject entry;
        QString status;
        QString label;
        BadgeTone tone;
    };
    const QList<Case> cases {
        { "paid", entryOf({ { "status", "paid" }, { "due_date", "2026-01-01" } }), "paid", "Pago", BadgeTone::success },
        { "stored overdue", entryOf({ { "status", "overdue" }, { "due_date", "2027-01-01" } }), "vencido", "Vencido",
            BadgeTone::danger },
        { "pending due yesterday", entryOf({ { "status", "pending" }, { "due_date", "2026-12-15" } }), "vencido",
            "Vencido", BadgeTone::danger },
        { "pending due today", entryOf({ { "status", "pending" }, { "due_date", "2026-12-16" } }), "pending",
            "Em aberto", BadgeTone::info },
        { "partial past due", entryOf({ { "status", "partial" }, { "due_date", "2026-11-30" } }), "vencido", "Vencido",
            BadgeTone::danger },
        { "undated pending", entryOf({ { "status", "pending" } }), "pending", "Pendente", BadgeTone::gold },
        // Without a status an entry is open like a pending one, and falls due like it.
        { "no status past due", entryOf({ { "due_date", "2026-12-01" } }), "vencido", "Vencido", BadgeTone::danger },
        { "in review", entryOf({ { "status", "in_review" }, { "due_date", "2026-12-01" } }), "in_review", "Em análise",
            BadgeTone::sage },
        { "cancelled past due", entryOf({ { "status", "cancelled" }, { "due_date", "2026-12-01" } }), "cancelled",
            "Cancelado", BadgeTone::neutral },
        { "due date as an instant", entryOf({ { "status", "pending" }, { "due_date", "2026-12-16T02:00:00Z" } }),
            "pending", "Em aberto", BadgeTone::info },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString status = effectiveEntryStatus(c.entry, financialRulesToday);
        const bool undated = !c.entry.contains(u"due_date");
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(entryStatusLabel(status, undated), c.label);
        EXPECT_EQ(entryStatusTone(status, undated), c.tone);
    }
}

TEST_F(PatientFinancialRules, OverdueInstalmentsAreOpenBudgetOrPlanEntriesPastDue)
{
    struct Case
    {
        const char* name;
        QJsonObject entry;
        bool overdue;
    };
    const QList<Case> cases {
        { "budget instalment past due",
            entryOf({ { "status", "pending" }, { "budget_id", 1 }, { "due_date", "2026-12-15" } }), true },
        { "plan instalment part paid",
            entryOf({ { "status", "partial" }, { "treatment_plan_id", "7" }, { "due_date", "2026-10-01" } }), true },
        { "due today", entryOf({ { "status", "pending" }, { "budget_id", 1 }, { "due_date", "2026-12-16" } }), false },
        { "standalone", entryOf({ { "status", "pending" }, { "due_date", "2026-10-01" } }), false },
        { "stored as overdue", entryOf({ { "status", "overdue" }, { "budget_id", 1 }, { "due_date", "2026-10-01" } }),
            false },
        { "expense",
            entryOf({ { "status", "pending" }, { "budget_id", 1 }, { "due_date", "2026-10-01" },
                { "category", QJsonObject { { "type", "expense" } } } }),
            false },
        { "undated", entryOf({ { "status", "pending" }, { "budget_id", 1 } }), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isOverdueInstallment(c.entry, financialRulesToday), c.overdue);
    }
}

TEST_F(PatientFinancialRules, KeyFigures)
{
    const JsonList budgets {
        entryOf({ { "id", 1 }, { "status", "approved" }, { "final_value_cents", 120000 } }),
        entryOf({ { "id", 2 }, { "status", "draft" }, { "final_value_cents", 99900 } }),
    };
    const JsonList entries {
        // A budget instalment: paid part counts, its amount through the budget; overdue.
        entryOf({ { "status", "partial" }, { "budget_id", 1 }, { "amount_cents", 30000 },
            { "paid_amount_cents", 10000 }, { "due_date", "2026-12-10" } }),
        // Of the draft budget: its payment counts, its amount does not.
        entryOf({ { "status", "paid" }, { "budget_id", 2 }, { "amount_cents", 5000 }, { "paid_amount_cents", 5000 } }),
        // A standalone entry past due: contracted, never in arrears.
        entryOf({ { "status", "pending" }, { "amount_cents", 25000 }, { "due_date", "2026-12-01" } }),
        // A plan instalment past due.
        entryOf({ { "status", "pending" }, { "treatment_plan_id", 4 }, { "amount_cents", 30801 },
            { "due_date", "2026-12-15" } }),
        entryOf({ { "status", "cancelled" }, { "amount_cents", 70000 }, { "paid_amount_cents", 70000 } }),
        entryOf({ { "status", "paid" }, { "is_advance_payment", true }, { "amount_cents", 5000 },
            { "paid_amount_cents", 5000 } }),
        entryOf({ { "status", "pending" }, { "amount_cents", 1000 },
            { "category", QJsonObject { { "type", "expense" } } } }),
    };
    const PatientFinancialKpis kpis = computePatientFinancialKpis(budgets, entries, financialRulesToday);
    EXPECT_EQ(kpis.contractedCents, 120000 + 25000 + 30801);
    EXPECT_EQ(kpis.paidCents, 15000);
    EXPECT_EQ(kpis.overdueCents, 20000 + 30801);
    EXPECT_EQ(kpis.creditCents, 5000);
    EXPECT_EQ(kpis.receivableCents, 175801 - 15000);

    const JsonList overpaid { entryOf(
        { { "status", "paid" }, { "amount_cents", 100 }, { "paid_amount_cents", 400 } }) };
    EXPECT_EQ(computePatientFinancialKpis({}, overpaid, financialRulesToday).receivableCents, 0);
    EXPECT_EQ(computePatientFinancialKpis({}, {}, financialRulesToday), PatientFinancialKpis {});
}

// A debt near the end of the 64-bit range stays the largest debt: no sum turns it into a credit or zero.
TEST_F(PatientFinancialRules, HugeAmountsAreHeldAtTheEndOfTheRange)
{
    const QJsonValue most(qint64(INT64_MAX));
    const JsonList budgets { entryOf({ { "id", 1 }, { "status", "approved" }, { "final_value_cents", most } }) };
    const JsonList entries {
        entryOf({ { "status", "pending" }, { "treatment_plan_id", 4 }, { "amount_cents", most },
            { "paid_amount_cents", -5 }, { "due_date", "2026-12-15" } }),
        entryOf({ { "status", "pending" }, { "treatment_plan_id", 4 }, { "amount_cents", most },
            { "due_date", "2026-12-14" } }),
        entryOf({ { "status", "paid" }, { "is_advance_payment", true }, { "amount_cents", most },
            { "paid_amount_cents", most } }),
        entryOf({ { "status", "paid" }, { "is_advance_payment", true }, { "amount_cents", most },
            { "paid_amount_cents", most } }),
    };
    const PatientFinancialKpis kpis = computePatientFinancialKpis(budgets, entries, financialRulesToday);
    EXPECT_EQ(kpis.contractedCents, INT64_MAX);
    EXPECT_EQ(kpis.overdueCents, INT64_MAX);
    EXPECT_EQ(kpis.creditCents, INT64_MAX);
    EXPECT_EQ(kpis.receivableCents, INT64_MAX);
}

TEST_F(PatientFinancialRules, AdvancePaymentsWithoutAmountAreLeftOut)
{
    const JsonList entries {
        entryOf({ { "id", "a" }, { "is_advance_payment", true }, { "amount_cents", 0 } }),
        entryOf({ { "id", "b" }, { "is_advance_payment", true }, { "amount_cents", 5000 } }),
        entryOf({ { "id", "c" }, { "is_advance_payment", true } }),
        entryOf({ { "id", "d" }, { "amount_cents", 0 } }),
    };
    EXPECT_EQ(idsOf(summaryEntries(entries)), QStringList({ "b", "d" }));
}

TEST_F(PatientFinancialRules, UndatedOpenEntriesWaitApart)
{
    const JsonList entries {
        entryOf({ { "id", "undated" }, { "status", "pending" } }),
        entryOf({ { "id", "dated" }, { "status", "pending" }, { "due_date", "2026-12-20" } }),
        entryOf({ { "id", "undated-paid" }, { "status", "paid" } }),
        entryOf({ { "id", "undated-partial" }, { "status", "partial" } }),
    };
    const SplitEntries split = splitOpenIncomeEntries(entries);
    EXPECT_EQ(idsOf(split.schedule), QStringList({ "dated", "undated-paid" }));
    EXPECT_EQ(idsOf(split.pending), QStringList({ "undated", "undated-partial" }));
}

TEST_F(PatientFinancialRules, DeleteBlockedReasons)
{
    struct Case
    {
        const char* name;
        QJsonObject entry;
        QString status;
        std::optional<QString> reason;
    };
    const QList<Case> cases {
        { "paid budget instalment", entryOf({ { "budget_id", 3 } }), "paid",
            QStringLiteral("Parcela de orçamento ou plano. Para tirar, cancele o orçamento.") },
        { "plan instalment", entryOf({ { "treatment_plan_id", "9" } }), "pending",
            QStringLiteral("Parcela de orçamento ou plano. Para tirar, cancele o orçamento.") },
        { "paid standalone", entryOf({}), "paid", QStringLiteral("Lançamento pago não pode ser excluído.") },
        { "in review", entryOf({}), "in_review", QStringLiteral("Lançamento pago não pode ser excluído.") },
        { "completed appointment", entryOf({ { "appointment", QJsonObject { { "status", "completed" } } } }), "pending",
            QStringLiteral("Atendimento já realizado fica no histórico. Se não vai receber, use Pagar com 100% de "
                           "desconto.") },
        { "scheduled appointment", entryOf({ { "appointment", QJsonObject { { "status", "scheduled" } } } }), "vencido",
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryDeleteBlockedReason(c.entry, c.status), c.reason);
    }
}

TEST_F(PatientFinancialRules, EntryReferences)
{
    const JsonList budgets { entryOf({ { "id", 5 }, { "budget_name", "Implante" }, { "installments_count", 6 } }),
        entryOf({ { "id", 6 }, { "budget_name", "" } }) };
    struct Case
    {
        const char* name;
        QJsonObject entry;
        QString reference;
    };
    const QList<Case> cases {
        { "budget instalment", entryOf({ { "budget_id", "5" }, { "installment_number", 2 } }),
            "Implante - Parcela 2/6" },
        { "budget without number", entryOf({ { "budget_id", 5 } }), "Implante" },
        { "series", entryOf({ { "installment_number", 3 }, { "description", "Ignorada" } }),
            "Pagamento Avulso - Parcela 3" },
        { "plan instalment",
            entryOf({ { "installment_number", 3 }, { "treatment_plan_id", 1 }, { "description", "Plano" } }), "Plano" },
        { "unnamed budget", entryOf({ { "budget_id", 6 }, { "description", "Consulta" } }), "Consulta" },
        { "nothing", entryOf({}), "Lançamento" },
        // 05/03/2025 02:00 UTC is still the 4th on the clinic's clock.
        { "cancelled appointment late at night",
            entryOf({ { "description", "Consulta" },
                { "appointment",
                    QJsonObject { { "status", "cancelled" }, { "starts_at", "2025-03-05T02:00:00Z" } } } }),
            "Consulta · 04/03/2025 (cancelado)" },
        { "appointment",
            entryOf({ { "description", "Consulta" },
                { "appointment", QJsonObject { { "starts_at", "2025-03-05T13:00:00-03:00" } } } }),
            "Consulta · 05/03/2025" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryReference(c.entry, budgets), c.reference);
    }
}

TEST_F(PatientFinancialRules, FiltersAndStableOrder)
{
    EXPECT_TRUE(matchesScheduleFilter("in_review", "paid"));
    EXPECT_FALSE(matchesScheduleFilter("partial", "pending"));
    EXPECT_TRUE(matchesScheduleFilter("vencido", "open"));
    EXPECT_FALSE(matchesScheduleFilter("paid", "open"));
    EXPECT_TRUE(matchesScheduleFilter("cancelled", "all"));
    EXPECT_EQ(scheduleFilters(false).size(), 5);
    EXPECT_EQ(scheduleFilters(true).first().label, "A receber");

    const JsonList entries {
        entryOf({ { "id", "undated" }, { "status", "paid" } }),
        entryOf({ { "id", "late" }, { "status", "pending" }, { "due_date", "2026-12-01" } }),
        entryOf({ { "id", "cancelled" }, { "status", "cancelled" }, { "due_date", "2026-12-20" } }),
        entryOf({ { "id", "open-a" }, { "status", "pending" }, { "due_date", "2026-12-20" } }),
        entryOf({ { "id", "review" }, { "status", "in_review" }, { "due_date", "2026-12-18" } }),
        entryOf({ { "id", "open-b" }, { "status", "pending" }, { "due_date", "2026-12-20" } }),
        entryOf({ { "id", "part" }, { "status", "partial" }, { "due_date", "2026-12-30" } }),
    };
    EXPECT_EQ(idsOf(sortScheduleEntries(entries, ScheduleSortColumn::dueDate, true, financialRulesToday)),
        QStringList({ "late", "review", "cancelled", "open-a", "open-b", "part", "undated" }));
    EXPECT_EQ(idsOf(sortScheduleEntries(entries, ScheduleSortColumn::dueDate, false, financialRulesToday)),
        QStringList({ "undated", "part", "cancelled", "open-a", "open-b", "review", "late" }));
    EXPECT_EQ(idsOf(sortScheduleEntries(entries, ScheduleSortColumn::status, true, financialRulesToday)),
        QStringList({ "late", "open-a", "open-b", "part", "undated", "review", "cancelled" }));
    EXPECT_EQ(
        idsOf(sortScheduleEntries(entries, ScheduleSortColumn::reference, true, financialRulesToday)), idsOf(entries));
}

TEST_F(PatientFinancialRules, ReceiptActionsAndMethodLabels)
{
    struct Case
    {
        const char* name;
        QJsonObject entry;
        QString status;
        EntryReceiptAction action;
    };
    const QList<Case> cases {
        { "paid without receipt", entryOf({}), "paid", EntryReceiptAction::attach },
        { "paid with address", entryOf({ { "receipt_url", "https://x.example/r.pdf" } }), "paid",
            EntryReceiptAction::view },
        { "open with stored files", entryOf({ { "has_receipts", true } }), "pending", EntryReceiptAction::view },
        { "open without", entryOf({}), "pending", EntryReceiptAction::none },
        { "hidden instalment", entryOf({ { "amount_hidden", true }, { "budget_id", 1 } }), "paid",
            EntryReceiptAction::noneAttached },
        { "hidden standalone", entryOf({ { "amount_hidden", true } }), "paid", EntryReceiptAction::none },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryReceiptAction(c.entry, c.status), c.action);
    }
    EXPECT_EQ(entryPaymentMethodLabel(QJsonValue("cartao_credito")), "Cartão de crédito");
    EXPECT_EQ(entryPaymentMethodLabel(QJsonValue("transferencia")), "Transferência");
    EXPECT_EQ(entryPaymentMethodLabel(QJsonValue("voucher")), "voucher");
    EXPECT_EQ(entryPaymentMethodLabel(QJsonValue()), "—");
    EXPECT_EQ(entryPaymentMethodLabel(QJsonValue(""), "nenhuma"), "nenhuma");
}

} // namespace
