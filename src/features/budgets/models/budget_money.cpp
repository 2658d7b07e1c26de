/*
 * Does the arithmetic of a budget's discount and instalments, from the texts typed in the editors
 * to amounts in whole cents. The discount functions share the same readers, so the value shown and
 * the error reported come from one reading of the text. budgetInstallmentPreview words the parts
 * that installmentParts yields, and these always add up to the total.
 */
#include "features/budgets/models/budget_money.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"

#include <QJsonValue>

namespace oravela {

qint64 budgetTextCents(const QString& text) { return AppMasks::parseCurrencyCents(text).value_or(0); }

std::optional<Percent> readBudgetPercent(const QString& text)
{
    const std::optional<Percent> percent = parsePercent(text);
    // Both ends are allowed: 0 % and 100 % read, and anything beyond them is refused rather than
    // clamped.
    if (!percent || percent->units < 0 || percent->units > 100 * Percent::unitsPerPercent)
        return std::nullopt;
    return percent;
}

std::optional<QString> budgetDiscountCode(BudgetDiscountKind kind)
{
    switch (kind) {
    case BudgetDiscountKind::value:
        return QStringLiteral("value");
    case BudgetDiscountKind::percentage:
        return QStringLiteral("percentage");
    case BudgetDiscountKind::none:
        break;
    }
    return std::nullopt;
}

BudgetDiscountKind budgetDiscountKind(const QJsonValue& code)
{
    if (code.toString() == u"value")
        return BudgetDiscountKind::value;
    if (code.toString() == u"percentage")
        return BudgetDiscountKind::percentage;
    return BudgetDiscountKind::none;
}

qint64 applyBudgetDiscount(qint64 totalCents, BudgetDiscountKind kind, const QString& discountText)
{
    // A negative total counts as 0, which also keeps the bounds of the clamp below in order.
    const qint64 total = qMax<qint64>(totalCents, 0);
    qint64 discount = 0;
    if (kind == BudgetDiscountKind::value)
        discount = budgetTextCents(discountText);
    else if (kind == BudgetDiscountKind::percentage)
        discount = percentOfCents(total, readBudgetPercent(discountText).value_or(Percent {}));
    // A discount of 15000 on a total of 10000 is cut to 10000, so the result is 0 and not -5000.
    return total - std::clamp<qint64>(discount, 0, total);
}

std::optional<QString> budgetDiscountError(qint64 totalCents, BudgetDiscountKind kind, const QString& discountText)
{
    // An empty percentage passes, since it discounts nothing.
    if (kind == BudgetDiscountKind::percentage && !discountText.trimmed().isEmpty() && !readBudgetPercent(discountText))
        return QStringLiteral("Informe um percentual de 0 a 100");
    if (kind == BudgetDiscountKind::value && budgetTextCents(discountText) > qMax<qint64>(totalCents, 0))
        return QStringLiteral("O desconto não pode passar do subtotal");
    return std::nullopt;
}

std::optional<int> readInstallmentCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int count = trimmed.toInt(&ok);
    // "12" gives 12, while "1000", "0" and "abc" give 0, which stays distinct from the empty
    // text's none.
    return ok && count >= 1 && count <= maxBudgetInstallments ? count : 0;
}

QString budgetTotalsText(qint64 subtotalCents, qint64 finalCents, BudgetDiscountKind kind, const QString& finalLabel)
{
    QStringList lines { QStringLiteral("Subtotal: ") + formatCents(subtotalCents) };
    if (kind != BudgetDiscountKind::none && finalCents < subtotalCents)
        lines.append(QStringLiteral("Desconto: - ") + formatCents(subtotalCents - finalCents));
    lines.append(finalLabel + QStringLiteral(": ") + formatCents(finalCents));
    return lines.join(u'\n');
}

QList<qint64> installmentParts(qint64 totalCents, int count)
{
    const qint64 total = qMax<qint64>(totalCents, 0);
    // At most one instalment per cent: 5 cents in 12 become 5 parts, and a total of 0 still gives
    // one part.
    const int most = int(std::clamp<qint64>(total, 1, maxBudgetInstallments));
    QList<qint64> parts = splitCents(total, qBound(1, count, most));
    const qint64 n = parts.size();
    // Integer rounding with halves up: 20000 in 3 is 40003 / 6 = 6667, which leaves 6666 for the
    // last part.
    const qint64 share = (2 * total + n) / (2 * n);
    // 9 in 6 gives a share of 2 and would leave 9 - 10 = -1 for the last part, so the split made
    // by splitCents is kept.
    if (n < 2 || total - share * (n - 1) < 1)
        return parts;
    parts.fill(share);
    parts.last() = total - share * (n - 1);
    return parts;
}

InstallmentPreview budgetInstallmentPreview(qint64 finalCents, int count, QDate firstDueDate)
{
    InstallmentPreview preview;
    const QList<qint64> parts = installmentParts(finalCents, count);
    if (parts.size() == 1) {
        preview.amounts = QStringLiteral("Parcela única de ") + formatCents(parts.first());
    } else {
        // Shows the number of parts really made, which is below `count` when the total has too few
        // cents.
        preview.amounts = QStringLiteral("%1× de %2").arg(parts.size()).arg(formatCents(parts.first()));
        if (parts.last() != parts.first())
            preview.amounts += QStringLiteral(" (última ") + formatCents(parts.last()) + u')';
    }
    preview.dueDates = QStringLiteral("Vencimentos mensais a partir de ")
        + (firstDueDate.isValid() ? firstDueDate.toString(QStringLiteral("dd/MM/yyyy"))
                                  : QStringLiteral("a aprovação"));
    return preview;
}

} // namespace oravela
