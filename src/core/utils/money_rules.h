#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// Money is held in integer cents; these are the shared rules for dividing it, dating instalments and taking
// percentages of it.

// `total` in `parts` instalments: each part is the total divided by the count, cut to whole cents, and the
// last one takes what is left (100 in 6: five of 16 and one of 20). No part is negative: a negative total
// splits as zero. No parts for a count below 1.
QList<qint64> splitCents(qint64 total, int parts);

// `months` months after `day` (before it when negative), on the same day of the month or, when that month
// is shorter, on its last day: 31 January plus one month is 28 February (29 in a leap year). Instalment `n`
// is dated from the first one's day, never from the previous instalment, so 31 March stays the 31st.
QDate addMonthsClamped(QDate day, int months);

// A percentage held exactly, in ten-thousandths of a percent (12,5 % is 125000), so that taking it of an
// amount never depends on how a decimal fraction falls in binary.
struct Percent
{
    static constexpr qint64 unitsPerPercent = 10000;

    qint64 units = 0;

    double value() const { return double(units) / double(unitsPerPercent); }
    friend bool operator==(const Percent&, const Percent&) = default;
};

// A percentage as typed: digits with "," or "." before up to four decimals ("12,5" and "12.5" are both
// 12.5 %, never 125), an optional "-" in front and "%" after, blanks around. Thousands separators are not
// read (in "1.250,5" neither mark can be told apart): none, as for empty text and anything else.
std::optional<Percent> parsePercent(const QString& text);

// `percent` of `cents`, rounded to whole cents half away from zero (12,5 % of 1 005 cents is 125,625, so
// 126; of -1 005, -126). A result past the 64-bit range is held at its end.
qint64 percentOfCents(qint64 cents, Percent percent);

// Sums and differences of amounts the service sent, which may lie anywhere in the 64-bit range: a result
// past it is held at its end (a debt of 2^63 - 1 cents stays the largest debt, never a credit or zero).
qint64 addCentsHeld(qint64 left, qint64 right);
qint64 subtractCentsHeld(qint64 left, qint64 right);
// `unit` cents `count` times, held at the ends of the range likewise.
qint64 multiplyCentsHeld(qint64 unit, qint64 count);

} // namespace oravela
