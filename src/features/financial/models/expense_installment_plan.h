#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One proposed instalment of a new expense.
struct ExpenseInstallment
{
    qint64 cents = 0;
    QDate dueDate;

    friend bool operator==(const ExpenseInstallment&, const ExpenseInstallment&) = default;
};

// More rows than this would make the plan editor a long scroll of fields; the form refuses them.
inline constexpr int maxExpenseInstallments = 120;

// The plan the form proposes: the total split into `count` whole-cent parts (the last takes the rest), each
// due the same day of a later month counted from the first due date (a shorter month takes its last day).
// Empty for a count below 2 or above the maximum, a total that is not above 0 or no first due date.
QList<ExpenseInstallment> proposeExpenseInstallments(qint64 totalCents, int count, std::optional<QDate> firstDue);

// Why a plan cannot be saved: the first rule it breaks. A sum that differs from the total is a warning;
// the others are plain information.
struct ExpensePlanProblem
{
    QString message;
    bool warning = false;
};
std::optional<ExpensePlanProblem> expensePlanProblem(const QList<qint64>& rowCents, qint64 totalCents, int count);

// The line under the rows: the sum, and the total when they differ (`mismatch` then).
struct ExpensePlanSumLine
{
    QString text;
    bool mismatch = false;
};
ExpensePlanSumLine expensePlanSumLine(const QList<qint64>& rowCents, qint64 totalCents);

// A count or day field read as a whole number; `fallback` when the trimmed text is not one.
int wholeNumberOr(const QString& text, int fallback);

} // namespace oravela
