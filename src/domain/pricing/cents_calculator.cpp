/*
 * Works out prices in whole cents by turning decimals into scaled integers before anything is
 * multiplied. Products are formed in 128 bits and brought back to cents by a single rounding
 * division, whose divisor depends on the scales of the two factors. The breakdown uses the same
 * division for the structure cost and takes its percentages from the shared money rules.
 */
#include "domain/pricing/cents_calculator.h"

#include <cmath>
#include <limits>

namespace oravela {

namespace {

// `value` / `divisor` to the nearest whole number, halves away from zero; held at the 64-bit range.
qint64 roundedQuotient(__int128 value, __int128 divisor)
{
    const bool negative = value < 0;
    const __int128 magnitude = negative ? -value : value;
    // Adding half a divisor before the cut does the rounding, doubled so that odd divisors stay
    // exact. For 0,35 × 1,5 the value is 52500000 over 1000000: 106000000 / 2000000 gives 53.
    const __int128 quotient = (magnitude * 2 + divisor) / (divisor * 2);
    const __int128 limit = std::numeric_limits<qint64>::max();
    const __int128 held = quotient > limit ? limit : quotient;
    // The sign returns last, so halves round alike on both sides of zero; a negative result is
    // held at minus the maximum.
    return qint64(negative ? -held : held);
}

} // namespace

std::optional<Decimal4> Decimal4::fromDouble(double value)
{
    const double scaled = value * double(unitsPerOne);
    // The bound lies below the 64-bit limit of about 9.22e18, so `llround` cannot overflow; NaN
    // and infinity are refused too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18)
        return std::nullopt;
    return Decimal4 { std::llround(scaled) };
}

std::optional<double> decimalFromJson(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    // The text is read with "." whatever the system's language, so "7,5" gives none. "inf" and
    // "nan" can parse, hence the finite test after it.
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

Percent percentParameter(const QJsonValue& value)
{
    const std::optional<double> number = decimalFromJson(value);
    if (!number)
        return {};
    const std::optional<Decimal4> exact = Decimal4::fromDouble(*number);
    // Percent and Decimal4 both count ten-thousandths.
    return exact ? Percent { exact->units } : Percent {};
}

qint64 lineCostCents(Decimal4 unitReais, Decimal4 quantity)
{
    // Ten-thousandths times ten-thousandths are 1e-8 reais, that is 1e-6 cents.
    return roundedQuotient(__int128(unitReais.units) * __int128(quantity.units), 1000000);
}

// A factor that does not convert becomes 0, which makes the whole line cost 0.
qint64 lineCostCents(double unitReais, double quantity)
{
    return lineCostCents(
        Decimal4::fromDouble(unitReais).value_or(Decimal4 {}), Decimal4::fromDouble(quantity).value_or(Decimal4 {}));
}

PriceBreakdown priceBreakdown(const PriceBreakdownInputs& inputs)
{
    PriceBreakdown out;
    out.priceCents = inputs.priceCents;
    out.suppliesCents = inputs.suppliesCents;
    out.professionalFeeCents = inputs.professionalFeeCents;
    // Ten-thousandths of a real per minute are hundredths of a cent.
    out.structuralCents
        = roundedQuotient(__int128(inputs.structuralCostPerMinute.units) * __int128(inputs.durationMinutes), 100);
    out.taxCents = percentOfCents(inputs.priceCents, inputs.tax);
    // A fee given by the caller wins even when it is 0; only an unset one falls back to the
    // percentage.
    out.cardFeeCents = inputs.cardFeeCents.value_or(percentOfCents(inputs.priceCents, inputs.cardFee));
    // Subtracts the parts already rounded, so the figures shown add up to the price exactly. A
    // price of 10000 less 2000, 1500, 3000, 600 and 300 leaves 2600; costs above the price give a
    // negative net.
    out.netCents = out.priceCents - out.suppliesCents - out.structuralCents - out.professionalFeeCents - out.taxCents
        - out.cardFeeCents;
    return out;
}

} // namespace oravela
