/*
 * Does the arithmetic on cents in integers from end to end, with no floating point. Products and
 * sums that may pass 64 bits are taken in 128 bits and brought back into range as the last step.
 */
#include "core/utils/money_rules.h"

#include <QRegularExpression>

#include <limits>

namespace oravela {

namespace {

// The divisor that turns cents times percent units into cents: 100 % is 1 000 000 units.
constexpr qint64 centsPerPercentUnit = 100 * Percent::unitsPerPercent;

} // namespace

QList<qint64> splitCents(qint64 total, int parts)
{
    if (parts < 1)
        return {};
    const qint64 kept = qMax<qint64>(total, 0);
    const qint64 each = kept / parts;
    QList<qint64> split(parts, each);
    // Whatever the division dropped lands here, so the parts add up to the kept total exactly.
    split.last() = kept - each * (parts - 1);
    return split;
}

QDate addMonthsClamped(QDate day, int months)
{
    if (!day.isValid())
        return {};
    // Moves from the first of the month, a day every month has, and then picks the day: 31 January
    // plus one gives 1 February, then min(31, 28) = 28.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), qMin(day.day(), first.daysInMonth()));
}

std::optional<Percent> parsePercent(const QString& text)
{
    // At most 12 whole digits keep the units below 10^16, well inside qint64. A fifth decimal is
    // refused, not rounded.
    static const QRegularExpression shape(QStringLiteral("^(-?)(\\d{1,12})(?:[.,](\\d{1,4}))?\\s*%?$"));
    const QRegularExpressionMatch match = shape.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 whole = match.captured(2).toLongLong();
    // Padding on the right gives the decimals their place value: in "12,5" the "5" becomes 5000,
    // and 120000 + 5000 = 125000. A missing fraction becomes zero.
    const qint64 fraction = match.captured(3).leftJustified(4, u'0').toLongLong();
    const qint64 units = whole * Percent::unitsPerPercent + fraction;
    // The sign comes from the text, since "-0,5" has a whole part of 0 that could not carry it.
    return Percent { match.captured(1).isEmpty() ? units : -units };
}

qint64 percentOfCents(qint64 cents, Percent percent)
{
    // The exact product needs more than 64 bits for large amounts; the compiler's 128-bit integers hold it.
    const __int128 product = __int128(cents) * percent.units;
    __int128 result = product / centsPerPercentUnit;
    const __int128 rest = product % centsPerPercentUnit;
    // Division cuts toward zero, so a rest of half a cent or more moves the result one away from
    // zero. The direction comes from the product because the result may be 0: 50 % of -1 cent
    // gives 0, rest -500000, and so -1.
    if (2 * (rest < 0 ? -rest : rest) >= centsPerPercentUnit)
        result += product < 0 ? -1 : 1;
    const __int128 lowest = std::numeric_limits<qint64>::min();
    const __int128 highest = std::numeric_limits<qint64>::max();
    return qint64(result < lowest ? lowest : (result > highest ? highest : result));
}

namespace {

// Two 64-bit operands cannot overflow a 128-bit sum, difference or product, so one clamp at the
// end is enough. Callers must widen an operand before the operation, not its result.
qint64 heldAtEnd(__int128 exact)
{
    const __int128 lowest = std::numeric_limits<qint64>::min();
    const __int128 highest = std::numeric_limits<qint64>::max();
    return qint64(exact < lowest ? lowest : (exact > highest ? highest : exact));
}

} // namespace

qint64 addCentsHeld(qint64 left, qint64 right) { return heldAtEnd(__int128(left) + right); }

qint64 subtractCentsHeld(qint64 left, qint64 right) { return heldAtEnd(__int128(left) - right); }

qint64 multiplyCentsHeld(qint64 unit, qint64 count) { return heldAtEnd(__int128(unit) * count); }

} // namespace oravela
