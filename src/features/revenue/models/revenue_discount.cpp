/*
 * Reads a typed discount in either of its two modes and turns it into cents, budget keys and
 * display text. The free functions go the other way and write the discount text that explains the
 * gap between two totals. Percentages pass through hundredths on the way to text, so that text can
 * be slightly less exact than the totals it came from.
 */
#include "features/revenue/models/revenue_discount.h"

#include "core/utils/app_masks.h"
#include "core/utils/money_text.h"

namespace oravela {

namespace {

qint64 revenueDiscountRoundedDivision(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    const qint64 rest = numerator % denominator;
    return 2 * qAbs(rest) >= denominator ? quotient + (numerator < 0 ? -1 : 1) : quotient;
}

} // namespace

std::optional<Percent> RevenueDiscount::percent() const
{
    if (!isPercentage())
        return std::nullopt;
    const std::optional<Percent> read = parsePercent(text);
    if (!read || read->units < 0)
        return std::nullopt;
    return read;
}

qint64 RevenueDiscount::amountCents() const
{
    if (isPercentage())
        return 0;
    return std::max<qint64>(AppMasks::parseCurrencyCents(text).value_or(0), 0);
}

bool RevenueDiscount::isSet() const
{
    if (isPercentage())
        return percent().value_or(Percent {}).units > 0;
    return amountCents() > 0;
}

qint64 RevenueDiscount::cents(qint64 baseCents) const
{
    const qint64 taken = isPercentage() ? percentOfCents(baseCents, percent().value_or(Percent {})) : amountCents();
    // The upper limit is kept at zero or above because std::clamp needs its bounds in order; a
    // negative base therefore gives no discount.
    return std::clamp<qint64>(taken, 0, std::max<qint64>(baseCents, 0));
}

void RevenueDiscount::writeBudgetKeys(QJsonObject& body, qint64 baseCents) const
{
    if (!isSet())
        return;
    body.insert("discount_type", mode);
    if (isPercentage()) {
        const Percent hundred { 100 * Percent::unitsPerPercent };
        // Reading percent() directly is allowed here, since isSet() has just shown that it holds a
        // value above zero. A typed 150 is sent as 100.
        body.insert(
            "discount_percentage", std::min(percent()->units, hundred.units) / double(Percent::unitsPerPercent));
        return;
    }
    body.insert("discount_value_cents", cents(baseCents));
}

QString RevenueDiscount::reviewText() const
{
    if (!isPercentage())
        return formatCents(amountCents());
    const qint64 units = percent().value_or(Percent {}).units;
    const qint64 hundredths = revenueDiscountRoundedDivision(units, Percent::unitsPerPercent / 100);
    return revenuePercentText(hundredths) + u'%';
}

QString revenueMoneyText(qint64 cents) { return cents < 1 ? QString() : formatCents(cents); }

QString revenuePercentText(qint64 hundredths)
{
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    const qint64 value = qAbs(hundredths);
    const qint64 fraction = value % 100;
    // Padding comes first, so 5 becomes "05" and reads "0,05". At most one zero is then cut, which
    // turns 50 into "5" but leaves "0" for a whole percentage.
    QString decimals = QString::number(fraction).rightJustified(2, u'0');
    if (decimals.endsWith(u'0'))
        decimals.chop(1);
    return sign + QString::number(value / 100) + u',' + decimals;
}

qint64 discountHundredths(qint64 baseCents, qint64 finalCents)
{
    // Also keeps a zero base out of the division below.
    if (baseCents < 1 || finalCents >= baseCents)
        return 0;
    // The factor is 100 percent times 100 hundredths: from 8000 down to 7000 gives 1250, or 12,5
    // %.
    return revenueDiscountRoundedDivision((baseCents - finalCents) * 10000, baseCents);
}

QString discountTextFor(const QString& mode, qint64 baseCents, qint64 finalCents)
{
    if (mode == u"percentage") {
        const qint64 hundredths = discountHundredths(baseCents, finalCents);
        return hundredths > 0 ? revenuePercentText(hundredths) : QString();
    }
    // A final value at or above the base gives a difference under 1 cent, which comes out as empty
    // text.
    return revenueMoneyText(baseCents - finalCents);
}

} // namespace oravela
