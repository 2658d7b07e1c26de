/*
 * Computes the glossed share of an insurer's answered amount in integer arithmetic and formats it
 * with a decimal comma.
 */
#include "features/convenios/models/insurance_summary_rules.h"

#include "features/convenios/models/tiss_vocabulary.h"

namespace oravela {

std::optional<qint64> insuranceGlossRateTenths(const QJsonObject& row)
{
    const std::optional<qint64> paid = tissCents(row, u"paid_cents");
    const std::optional<qint64> glossed = tissCents(row, u"glossed_cents");
    if (!paid || !glossed)
        return std::nullopt;
    const qint64 answered = *paid + *glossed;
    if (answered == 0)
        return std::nullopt;
    // Whole numbers only: 1000 × glossed / answered, rounded half away from zero.
    const qint64 scaled = 1000 * *glossed;
    // Adding half the divisor before dividing rounds the half up: paid 1999 and glossed 1 give
    // (2000 + 2000) / 4000 = 1, shown as "0,1%". It works on magnitudes because integer division
    // truncates toward zero; the sign returns below.
    const qint64 magnitude = (2 * (scaled < 0 ? -scaled : scaled) + (answered < 0 ? -answered : answered))
        / (2 * (answered < 0 ? -answered : answered));
    return (scaled < 0) != (answered < 0) ? -magnitude : magnitude;
}

QString insuranceGlossRateText(std::optional<qint64> tenths)
{
    if (!tenths)
        return QStringLiteral("—");
    const qint64 magnitude = *tenths < 0 ? -*tenths : *tenths;
    // The sign is written apart because -5 / 10 is 0 and would lose it: -5 tenths show as "-0,5%".
    return QStringLiteral("%1%2,%3%")
        .arg(*tenths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10)
        .arg(magnitude % 10);
}

} // namespace oravela
