#pragma once

#include "core/utils/money_rules.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

enum class BudgetDiscountKind { none, value, percentage };

// The largest number of instalments a budget is split into.
inline constexpr int maxBudgetInstallments = 999;

// Text typed in a money field, in cents; 0 when it does not read.
qint64 budgetTextCents(const QString& text);
// A percentage typed as "12,5" or "12.5" (both 12.5 %); none for anything else or a value outside 0 to 100.
std::optional<Percent> readBudgetPercent(const QString& text);
// The discount's text as a service code; none for no discount.
std::optional<QString> budgetDiscountCode(BudgetDiscountKind kind);
BudgetDiscountKind budgetDiscountKind(const QJsonValue& code);

// The total after the discount, always within 0 and the total. Text that does not read discounts nothing.
qint64 applyBudgetDiscount(qint64 totalCents, BudgetDiscountKind kind, const QString& discountText);
// Why the discount cannot be sent, or none: a percentage that does not read or lies past 100, an amount past
// the total.
std::optional<QString> budgetDiscountError(qint64 totalCents, BudgetDiscountKind kind, const QString& discountText);

// The instalment count typed, or none when the text is empty; an unreadable text or one outside 1 to
// maxBudgetInstallments reads as 0, which the form refuses.
std::optional<int> readInstallmentCount(const QString& text);

// The totals lines of an editor: the subtotal, the discount when one applies, and the final value under
// `finalLabel`.
QString budgetTotalsText(qint64 subtotalCents, qint64 finalCents, BudgetDiscountKind kind, const QString& finalLabel);

// `totalCents` in `count` instalments (kept within 1 and maxBudgetInstallments): each the total divided by the
// count rounded to the cent (halves up), the rest on the last one, so 20000 in 3 is 6667, 6667, 6666. No
// instalment is ever zero or negative: a total of fewer cents than instalments is split into as many
// instalments as it has cents, and where the rounded shares would leave the last one below a cent (9 in 6)
// the shares are cut to whole cents instead.
QList<qint64> installmentParts(qint64 totalCents, int count);

// The preview of the instalments of `finalCents`: "Parcela única de …" or "3× de … (última …)", and the
// line of the due dates.
struct InstallmentPreview
{
    QString amounts;
    QString dueDates;
};
InstallmentPreview budgetInstallmentPreview(qint64 finalCents, int count, QDate firstDueDate);

} // namespace oravela
