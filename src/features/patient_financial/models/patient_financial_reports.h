#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>

namespace oravela {

// The instalments of plans and budgets by where they stand on the clinic's `today`.
struct InstallmentCounts
{
    int paid = 0;
    int open = 0;
    int overdue = 0;
    int total = 0;
};

// Amounts by label, in the order the labels first appear.
using LabelledCents = QList<std::pair<QString, qint64>>;

struct MonthTotals
{
    QDate month; // its first day
    qint64 expectedCents = 0;
    qint64 paidCents = 0;
};

// Income entries that are not cancelled (an entry without a category type is income).
JsonList reportIncomeEntries(const JsonList& entries);
InstallmentCounts installmentCounts(const JsonList& incomeEntries, QDate today);
// "n% do total", the overdue share rounded to the nearest whole percent (halves up); empty with none overdue.
QString overdueShareText(const InstallmentCounts& counts);
// Approved, running or paid budgets, by name.
LabelledCents revenueByBudget(const JsonList& budgets);
// What was paid on the income entries, by payment method ("Não informada" without one).
LabelledCents paymentsByMethod(const JsonList& incomeEntries);
// The entries above zero, largest first.
LabelledCents largestFirst(const LabelledCents& amounts);
// The month of `today` and the five before it, oldest first: expected by due day, paid by payment day (on
// the clinic's clock).
QList<MonthTotals> lastSixMonths(const JsonList& incomeEntries, QDate today);
// The paid income entries, newest first by payment day (else due day); those with neither last.
JsonList paymentHistory(const JsonList& incomeEntries);
// "dd/MM/yyyy · method" of a history row.
QString paymentHistoryLine(const QJsonObject& entry);
// "jan" … "dez".
QString shortMonthName(int month);

} // namespace oravela
