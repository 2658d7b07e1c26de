/*
 * Computes the figures of a patient's financial reports from raw entries and budgets.
 * reportIncomeEntries comes first: the functions that take incomeEntries do not check the category
 * or the cancelled status again. Sums stay in whole cents, and the current day is passed in, so
 * results depend on the arguments alone. Labelled sums keep the order in which labels first appear
 * until largestFirst sorts them.
 */
#include "features/patient_financial/models/patient_financial_reports.h"

#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "domain/financial/patient_entry_status.h"

#include <algorithm>

namespace oravela {

namespace {

// Either link is enough to make the entry an installment.
bool isPlanInstallment(const QJsonObject& entry)
{
    return jsonIdAsString(entry.value(u"budget_id")) || jsonIdAsString(entry.value(u"treatment_plan_id"));
}

// Merges by exact label, so two budgets with the same name become one sum. A new label goes to the
// end.
void addTo(LabelledCents& amounts, const QString& label, qint64 cents)
{
    for (auto& [known, sum] : amounts) {
        if (known == label) {
            sum += cents;
            return;
        }
    }
    amounts.append({ label, cents });
}

QString historyKey(const QJsonObject& entry)
{
    const QString paid = readText(entry, u"paid_at");
    return paid.isEmpty() ? readText(entry, u"due_date") : paid;
}

} // namespace

JsonList reportIncomeEntries(const JsonList& entries)
{
    JsonList income;
    for (const QJsonObject& entry : entries) {
        // An entry without a category type counts as income.
        if (readText(readMap(entry, u"category"), u"type", QStringLiteral("income")) == u"income"
            && readText(entry, u"status") != u"cancelled")
            income.append(entry);
    }
    return income;
}

// Entries outside a budget or plan are skipped. An installment whose status matches no branch
// still raises the total, so the total can exceed paid, overdue and open together.
InstallmentCounts installmentCounts(const JsonList& incomeEntries, QDate today)
{
    InstallmentCounts counts;
    for (const QJsonObject& entry : incomeEntries) {
        if (!isPlanInstallment(entry))
            continue;
        ++counts.total;
        const QString status = effectiveEntryStatus(entry, today);
        // A payment still in review counts as paid here.
        if (status == u"paid" || status == u"in_review")
            ++counts.paid;
        else if (status == u"vencido")
            ++counts.overdue;
        else if (status == u"pending" || status == u"partial")
            ++counts.open;
    }
    return counts;
}

QString overdueShareText(const InstallmentCounts& counts)
{
    if (counts.overdue < 1 || counts.total < 1)
        return {};
    // Rounds to the nearest whole percent, halves up, without floating point: 1 overdue of 8 gives
    // (200 + 8) / 16 = 13 for 12.5%. The check above also keeps the divisor from being zero.
    const qint64 percent = (qint64(counts.overdue) * 200 + counts.total) / (qint64(counts.total) * 2);
    return QString::number(percent) + QStringLiteral("% do total");
}

LabelledCents revenueByBudget(const JsonList& budgets)
{
    LabelledCents amounts;
    for (const QJsonObject& budget : budgets) {
        const QString status = readText(budget, u"status");
        // Budgets in any other status add nothing to the revenue.
        if (status == u"approved" || status == u"in_progress" || status == u"paid")
            addTo(amounts, readText(budget, u"budget_name", QStringLiteral("Orçamento")),
                readInt(budget, u"final_value_cents"));
    }
    return amounts;
}

LabelledCents paymentsByMethod(const JsonList& incomeEntries)
{
    LabelledCents amounts;
    for (const QJsonObject& entry : incomeEntries) {
        // Counts what was actually paid, so a partly paid entry adds only that part and an unpaid
        // one adds no label.
        const qint64 paid = readInt(entry, u"paid_amount_cents");
        if (paid > 0)
            addTo(amounts, entryPaymentMethodLabel(entry.value(u"payment_method"), QStringLiteral("Não informada")),
                paid);
    }
    return amounts;
}

// Drops zero and negative sums. Equal sums keep their earlier order because the sort is stable.
LabelledCents largestFirst(const LabelledCents& amounts)
{
    LabelledCents kept;
    for (const auto& amount : amounts) {
        if (amount.second > 0)
            kept.append(amount);
    }
    std::stable_sort(
        kept.begin(), kept.end(), [](const auto& left, const auto& right) { return left.second > right.second; });
    return kept;
}

QList<MonthTotals> lastSixMonths(const JsonList& incomeEntries, QDate today)
{
    QList<MonthTotals> months;
    // Counting back from the first of the month avoids days that shorter months lack. With today
    // in March, the list runs from October to March, oldest first.
    const QDate current(today.year(), today.month(), 1);
    for (int back = 5; back >= 0; --back)
        months.append({ current.addMonths(-back) });
    // The year is compared too, so last year's March does not land in this year's. The returned
    // pointer stays valid because the list no longer grows after this point.
    const auto monthOf = [&months](const std::optional<QDate>& day) -> MonthTotals* {
        for (MonthTotals& month : months) {
            if (day && day->year() == month.month.year() && day->month() == month.month.month())
                return &month;
        }
        return nullptr;
    };
    // One entry can touch two months: due in January and paid in March, it adds to January's
    // expected sum and March's paid sum. A date outside the six months adds nothing.
    for (const QJsonObject& entry : incomeEntries) {
        // A due day is a calendar day; a payment is an instant read on the clinic's clock.
        if (MonthTotals* due = monthOf(parseServiceDate(entry.value(u"due_date"))))
            due->expectedCents = addCentsHeld(due->expectedCents, readInt(entry, u"amount_cents"));
        if (MonthTotals* paid = monthOf(serviceClinicDay(entry.value(u"paid_at"))))
            paid->paidCents = addCentsHeld(paid->paidCents, readInt(entry, u"paid_amount_cents"));
    }
    return months;
}

JsonList paymentHistory(const JsonList& incomeEntries)
{
    JsonList paid;
    for (const QJsonObject& entry : incomeEntries) {
        if (readInt(entry, u"paid_amount_cents") > 0)
            paid.append(entry);
    }
    std::stable_sort(paid.begin(), paid.end(), [](const QJsonObject& left, const QJsonObject& right) {
        const QString a = historyKey(left);
        const QString b = historyKey(right);
        // When only one side has a date, it goes first, so undated entries end up last.
        if (a.isEmpty() != b.isEmpty())
            return b.isEmpty();
        // Compares the dates as text, which puts the newest first for dates written year first.
        return a > b;
    });
    return paid;
}

QString paymentHistoryLine(const QJsonObject& entry)
{
    // A filled paid_at decides the day even if it cannot be read; the due date is used only when
    // paid_at is absent or empty. With no readable day, the line is the method alone.
    const QJsonValue paid = entry.value(u"paid_at");
    const std::optional<QDate> day = paid.isString() && !paid.toString().isEmpty()
        ? serviceClinicDay(paid)
        : parseServiceDate(entry.value(u"due_date"));
    const QString method = entryPaymentMethodLabel(entry.value(u"payment_method"), QStringLiteral("Não informada"));
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" · ") + method : method;
}

QString shortMonthName(int month)
{
    static const QStringList names { QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
        QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"),
        QStringLiteral("ago"), QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"),
        QStringLiteral("dez") };
    // Months count from 1 and the list from 0, so 3 reads index 2, "mar". Any number outside 1 to
    // 12 gives an empty text.
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

} // namespace oravela
