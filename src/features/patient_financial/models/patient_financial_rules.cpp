/*
 * Works out the patient's money figures and the names, filters and order of the payment schedule
 * from JSON records. The functions keep no state: whatever depends on the date takes `today`, or a
 * status already worked out from it, so results shown side by side need the same day. Entries are
 * split into schedule and pending, matched to a filter key by their effective status, then sorted.
 * Budgets come in separately, both for the totals and to name the instalments that point at them
 * by id.
 */
#include "features/patient_financial/models/patient_financial_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "domain/financial/financial_entry.h"
#include "domain/financial/patient_entry_status.h"

#include <algorithm>

namespace oravela {

namespace {

bool hasId(const QJsonObject& record, QStringView key)
{
    const std::optional<QString> id = jsonIdAsString(record.value(key));
    // An empty id counts as no id, the same as a missing one.
    return id && !id->isEmpty();
}

bool isAdvancePayment(const QJsonObject& entry) { return entry.value(u"is_advance_payment").toBool(); }

bool isContractedBudget(const QJsonObject& budget)
{
    const QString status = readText(budget, u"status");
    return status == u"approved" || status == u"in_progress" || status == u"paid";
}

// The text a date column sorts by: absent dates after every ISO date.
QString dateSortKey(const QJsonObject& entry, QStringView key)
{
    const std::optional<QString> text = readOptionalText(entry, key);
    return text && !text->isEmpty() ? *text : QStringLiteral("9999");
}

int statusRank(const QString& status)
{
    if (status == u"vencido")
        return 0;
    if (status == u"pending")
        return 1;
    if (status == u"partial")
        return 2;
    if (status == u"in_review" || status == u"paid")
        return 3;
    // Any other status, such as a cancelled one, ranks after all the known ones when ascending.
    return 9;
}

// -1, 0 or 1: how `a` orders against `b` in `column`.
int compareScheduleEntries(const QJsonObject& a, const QJsonObject& b, ScheduleSortColumn column, QDate today)
{
    switch (column) {
    case ScheduleSortColumn::dueDate:
    case ScheduleSortColumn::paidAt: {
        const QStringView key = column == ScheduleSortColumn::dueDate ? u"due_date" : u"paid_at";
        // Plain text comparison gives date order here because ISO dates run from year to day.
        // Absent dates come last ascending, and so first descending.
        const int order = QString::compare(dateSortKey(a, key), dateSortKey(b, key), Qt::CaseSensitive);
        return (order > 0) - (order < 0);
    }
    case ScheduleSortColumn::amount: {
        const qint64 left = financialAmountCents(a);
        const qint64 right = financialAmountCents(b);
        return (left > right) - (left < right);
    }
    case ScheduleSortColumn::status: {
        const int left = statusRank(effectiveEntryStatus(a, today));
        const int right = statusRank(effectiveEntryStatus(b, today));
        return (left > right) - (left < right);
    }
    default:
        // Reference and method have no comparison here: all entries tie, and the stable sort
        // leaves them in the order given.
        return 0;
    }
}

} // namespace

// Example: an approved budget of 100000 has an overdue instalment of 50000 with 20000 paid, beside
// a standalone entry of 15000 fully paid. Contracted is 115000, paid 35000, overdue 30000 and
// receivable 80000.
PatientFinancialKpis computePatientFinancialKpis(const JsonList& budgets, const JsonList& entries, QDate today)
{
    PatientFinancialKpis kpis;
    for (const QJsonObject& budget : budgets) {
        if (isContractedBudget(budget))
            kpis.contractedCents = addCentsHeld(kpis.contractedCents, financialCents(budget, u"final_value_cents"));
    }
    for (const QJsonObject& entry : entries) {
        const bool cancelled = financialEntryStatus(entry) == u"cancelled";
        if (isAdvancePayment(entry)) {
            if (!cancelled)
                kpis.creditCents = addCentsHeld(kpis.creditCents, financialPaidCents(entry));
            // An advance payment feeds only the credit, cancelled or not; going on would count it
            // as contracted and paid too.
            continue;
        }
        if (cancelled || !isPatientIncomeEntry(entry))
            continue;
        // An instalment's amount is already inside its budget's final value, so adding it again
        // would double the contracted total. Instalments of treatment plans have no budget behind
        // them and do count here.
        if (!hasId(entry, u"budget_id"))
            kpis.contractedCents = addCentsHeld(kpis.contractedCents, financialAmountCents(entry));
        kpis.paidCents = addCentsHeld(kpis.paidCents, financialPaidCents(entry));
        if (isOverdueInstallment(entry, today))
            kpis.overdueCents = addCentsHeld(
                kpis.overdueCents, subtractCentsHeld(financialAmountCents(entry), financialPaidCents(entry)));
    }
    // Paid can exceed contracted, for instance when instalments were paid on a budget that is not
    // contracted; the figure then stops at zero.
    kpis.receivableCents = std::max<qint64>(subtractCentsHeld(kpis.contractedCents, kpis.paidCents), 0);
    return kpis;
}

JsonList summaryEntries(const JsonList& entries)
{
    JsonList kept;
    for (const QJsonObject& entry : entries) {
        if (!isAdvancePayment(entry) || financialAmountCents(entry) > 0)
            kept.append(entry);
    }
    return kept;
}

SplitEntries splitOpenIncomeEntries(const JsonList& entries)
{
    SplitEntries split;
    for (const QJsonObject& entry : entries)
        (isUndatedOpenEntry(entry) ? split.pending : split.schedule).append(entry);
    return split;
}

bool isScheduleBackedEntry(const QJsonObject& entry)
{
    return hasId(entry, u"budget_id") || hasId(entry, u"treatment_plan_id")
        || jsonWholePart(entry.value(u"installment_number")).has_value();
}

// The first reason that applies wins, so a paid instalment of a budget gets the budget message. An
// instalment known only by its number is not held back by the first test.
std::optional<QString> entryDeleteBlockedReason(const QJsonObject& entry, const QString& status)
{
    if (hasId(entry, u"budget_id") || hasId(entry, u"treatment_plan_id"))
        return QStringLiteral("Parcela de orçamento ou plano. Para tirar, cancele o orçamento.");
    if (status == u"paid" || status == u"in_review")
        return QStringLiteral("Lançamento pago não pode ser excluído.");
    if (readText(readMap(entry, u"appointment"), u"status") == u"completed")
        return QStringLiteral(
            "Atendimento já realizado fica no histórico. Se não vai receber, use Pagar com 100% de desconto.");
    return std::nullopt;
}

bool entryHasReceipts(const QJsonObject& entry)
{
    return !readText(entry, u"receipt_url").isEmpty() || entry.value(u"has_receipts").toBool();
}

EntryReceiptAction entryReceiptAction(const QJsonObject& entry, const QString& status)
{
    const bool hidden = hiddenValuePaymentReason(entry).has_value();
    const bool receipts = entryHasReceipts(entry);
    if (status == u"paid" && !receipts && !hidden)
        return EntryReceiptAction::attach;
    if (receipts)
        return EntryReceiptAction::view;
    // Reached with a paid entry only when it has no receipts and its value is hidden, since the
    // first test has taken the other paid ones.
    if (status == u"paid" && isScheduleBackedEntry(entry))
        return EntryReceiptAction::noneAttached;
    return EntryReceiptAction::none;
}

QString installmentLabel(qint64 number, std::optional<qint64> count)
{
    QString label = QStringLiteral("Parcela %1").arg(number);
    if (count)
        label += QStringLiteral("/%1").arg(*count);
    return label;
}

QString entryAppointmentSuffix(const QJsonObject& entry)
{
    const QJsonObject appointment = readMap(entry, u"appointment");
    const std::optional<QDate> day = serviceClinicDay(appointment.value(u"starts_at"));
    // Without a readable start there is no suffix at all, not even the cancelled mark.
    if (!day)
        return {};
    QString suffix = QStringLiteral(" · ") + financialDateText(*day);
    if (readText(appointment, u"status") == u"cancelled")
        suffix += QStringLiteral(" (cancelado)");
    return suffix;
}

// Tries the budget's name, then the series number, then the description. Instalment 2 of a budget
// "Ortodontia" with 6 instalments reads "Ortodontia - Parcela 2/6"; if that budget is not in
// `budgets`, or has no name, it falls through to "Pagamento Avulso - Parcela 2".
QString entryReference(const QJsonObject& entry, const JsonList& budgets)
{
    const std::optional<qint64> number = jsonWholePart(entry.value(u"installment_number"));
    const std::optional<QString> budgetId = jsonIdAsString(entry.value(u"budget_id"));
    if (budgetId && !budgetId->isEmpty()) {
        const auto budget = std::find_if(budgets.cbegin(), budgets.cend(),
            [&budgetId](const QJsonObject& b) { return jsonIdAsString(b.value(u"id")) == budgetId; });
        const std::optional<QString> name
            = budget == budgets.cend() ? std::nullopt : readOptionalText(*budget, u"budget_name");
        if (name && !name->isEmpty()) {
            if (!number)
                return *name;
            // `name` is set only when the search found a budget, so the iterator can be read here.
            return *name + QStringLiteral(" - ")
                + installmentLabel(*number, jsonWholePart(budget->value(u"installments_count")));
        }
    }
    // A plan's instalment skips this wording and goes by its description.
    if (number && !hasId(entry, u"treatment_plan_id"))
        return QStringLiteral("Pagamento Avulso - ") + installmentLabel(*number, std::nullopt);
    const std::optional<QString> description = readOptionalText(entry, u"description");
    const QString name = description && !description->isEmpty() ? *description : QStringLiteral("Lançamento");
    return name + entryAppointmentSuffix(entry);
}

QList<ScheduleFilter> scheduleFilters(bool forAppointment)
{
    QList<ScheduleFilter> filters;
    if (forAppointment)
        filters.append({ QStringLiteral("open"), QStringLiteral("A receber") });
    filters.append({
        { QStringLiteral("all"), QStringLiteral("Todos") },
        { QStringLiteral("vencido"), QStringLiteral("Vencidos") },
        { QStringLiteral("pending"), QStringLiteral("Em aberto") },
        { QStringLiteral("partial"), QStringLiteral("Parcial") },
        { QStringLiteral("paid"), QStringLiteral("Pagos") },
    });
    return filters;
}

bool matchesScheduleFilter(const QString& effectiveStatus, const QString& key)
{
    if (key == u"open")
        return effectiveStatus == u"pending" || effectiveStatus == u"vencido" || effectiveStatus == u"partial";
    // These keys match exactly, so an overdue entry is not among the "pending" ones.
    if (key == u"vencido" || key == u"pending" || key == u"partial")
        return effectiveStatus == key;
    if (key == u"paid")
        return effectiveStatus == u"paid" || effectiveStatus == u"in_review";
    // "all" ends here, and so does any unknown key: both let everything through, cancelled entries
    // included.
    return true;
}

JsonList sortScheduleEntries(JsonList entries, ScheduleSortColumn column, bool ascending, QDate today)
{
    std::stable_sort(entries.begin(), entries.end(), [column, ascending, today](const auto& a, const auto& b) {
        const int order = compareScheduleEntries(a, b, column, today);
        // Both directions use a strict comparison, as std::stable_sort requires. Reversing the
        // test instead of the result keeps ties in their given order when descending too.
        return ascending ? order < 0 : order > 0;
    });
    return entries;
}

} // namespace oravela
