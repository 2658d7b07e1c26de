/*
 * Computes the network's fee in whole cents and words the amounts for display. Catalogue values
 * are first reduced to safe integers, with unusable ones counting as 0, and then sorvenaFeeCents
 * picks the fixed or percentage rule. The percentage rule multiplies in 128 bits and rounds once,
 * at the end.
 */
#include "features/sorvena/models/sorvena_fees.h"

#include "core/json/json_read.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"

#include <algorithm>
#include <limits>

namespace oravela {

namespace {

// The cap also keeps the fee's divisor positive: at 90 % there is still 10 % left to divide by.
constexpr qint64 sorvenaPercentCap = 90 * Percent::unitsPerPercent;

// The catalogue's percentage held exactly (a JSON number such as 5.6 becomes 5.6 %, never 5.5999…).
qint64 sorvenaPercentUnits(const QJsonValue& value)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!value.isDouble() || !(value.toDouble() > 0))
        return 0;
    if (value.toDouble() >= 90)
        return sorvenaPercentCap;
    const std::optional<Percent> percent = parsePercent(QString::number(value.toDouble(), 'f', 4));
    if (!percent)
        return 0;
    return std::clamp<qint64>(percent->units, 0, sorvenaPercentCap);
}

// numerator / denominator to the nearest integer, halves away from zero; the denominator is positive.
qint64 sorvenaRoundedQuotient(__int128 numerator, __int128 denominator)
{
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    // Adding half the divisor before dividing rounds to nearest: 7 / 2 gives (14 + 2) / 4 = 4, and
    // -7 / 2 gives -4 because the sign is put back afterwards.
    const __int128 rounded = (2 * magnitude + denominator) / (2 * denominator);
    const __int128 signedValue = numerator < 0 ? -rounded : rounded;
    const __int128 top = std::numeric_limits<qint64>::max();
    return qint64(std::clamp<__int128>(signedValue, -top, top));
}

qint64 sorvenaWholeCents(const QJsonObject& record, QStringView key)
{
    return jsonWholePart(record.value(key)).value_or(0);
}

} // namespace

QString sorvenaMoney(const QJsonValue& cents) { return formatCents(jsonWholePart(cents).value_or(0)); }

std::optional<qint64> sorvenaTablePayout(const QJsonObject& service)
{
    return jsonWholePart(service.value(u"payout_cents"));
}

qint64 sorvenaFeeCents(const QJsonObject& catalogue, bool referral, qint64 payoutCents)
{
    if (!referral)
        return sorvenaWholeCents(catalogue, u"material_fee_cents");
    if (catalogue.value(u"fee_mode").toString() != u"percent")
        return sorvenaWholeCents(catalogue, u"fee_cents");
    const qint64 units = sorvenaPercentUnits(catalogue.value(u"fee_percent"));
    // The fee is a share of the total, so the payout is divided by what remains. At 20 % a payout
    // of 10000 cents gives 10000 × 20 / 80 = 2500, which is 20 % of 12500.
    const qint64 computed = units == 0
        ? 0
        : sorvenaRoundedQuotient(__int128(payoutCents) * units, __int128(100 * Percent::unitsPerPercent - units));
    // The minimum applies even when the percentage is missing or 0.
    return std::max(computed, sorvenaWholeCents(catalogue, u"fee_min_cents"));
}

QString sorvenaSummaryLine(qint64 payoutCents, qint64 feeCents, bool chargedOnInvoice)
{
    QString line = feeCents < 1
        ? QStringLiteral("Você paga %1 para a clínica que ajudar.").arg(formatCents(payoutCents))
        : QStringLiteral("Você paga %1: %2 para a clínica que atender + %3 de taxa.")
              .arg(formatCents(payoutCents + feeCents), formatCents(payoutCents), formatCents(feeCents));
    if (chargedOnInvoice)
        line += QStringLiteral(" Entra na sua próxima fatura do Oravela quando o atendimento for feito.");
    return line;
}

} // namespace oravela
