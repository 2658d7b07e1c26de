/*
 * Proposes a split of a total into monthly instalments and checks rows against that total. A
 * proposal comes back empty when its input is unusable, while expensePlanProblem says what is
 * wrong with rows already there. expensePlanSumLine makes the same sum comparison for display,
 * without the other checks.
 */
#include "features/financial/models/expense_installment_plan.h"

#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"

#include <numeric>

namespace oravela {

namespace {

// The 0LL sets the type of the running sum; a plain 0 would add up in int and could cut off large
// totals.
qint64 expensePlanSum(const QList<qint64>& rowCents) { return std::accumulate(rowCents.begin(), rowCents.end(), 0LL); }

} // namespace

QList<ExpenseInstallment> proposeExpenseInstallments(qint64 totalCents, int count, std::optional<QDate> firstDue)
{
    if (count < 2 || count > maxExpenseInstallments || totalCents <= 0 || !firstDue || !firstDue->isValid())
        return {};
    const QList<qint64> parts = splitCents(totalCents, count);
    QList<ExpenseInstallment> plan;
    // Each date is counted from the first due day, not from the row before, so a day adjusted for
    // a short month does not shift the later ones.
    for (int index = 0; index < parts.size(); ++index)
        plan.append({ parts.at(index), addMonthsClamped(*firstDue, index) });
    return plan;
}

// The upper limit is tested on the requested count, the lower one on the rows present. The sum
// comes last, and its problem alone sets the flag to true: three rows of 3333 cents add up to 9999
// and fail against 10000.
std::optional<ExpensePlanProblem> expensePlanProblem(const QList<qint64>& rowCents, qint64 totalCents, int count)
{
    if (count > maxExpenseInstallments)
        return ExpensePlanProblem { QStringLiteral("Divida em no máximo %1 parcelas.").arg(maxExpenseInstallments) };
    if (rowCents.size() < 2)
        return ExpensePlanProblem { QStringLiteral("Informe pelo menos 2 parcelas.") };
    if (std::any_of(rowCents.begin(), rowCents.end(), [](qint64 cents) { return cents < 1; }))
        return ExpensePlanProblem { QStringLiteral("Toda parcela precisa de um valor.") };
    const qint64 sum = expensePlanSum(rowCents);
    if (sum != totalCents) {
        return ExpensePlanProblem { QStringLiteral("As parcelas somam %1 e o total é %2. Ajuste uma parcela ou o valor "
                                                   "total.")
                                        .arg(formatCents(sum), formatCents(totalCents)),
            true };
    }
    return std::nullopt;
}

ExpensePlanSumLine expensePlanSumLine(const QList<qint64>& rowCents, qint64 totalCents)
{
    const qint64 sum = expensePlanSum(rowCents);
    if (sum != totalCents)
        return { QStringLiteral("Parcelas somam %1 — o total é %2.").arg(formatCents(sum), formatCents(totalCents)),
            true };
    return { QStringLiteral("Parcelas somam %1.").arg(formatCents(sum)), false };
}

// Blank text, "3x" and numbers too large for an int give the fallback. A negative number is
// returned as it is, so callers must check the range.
int wholeNumberOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace oravela
