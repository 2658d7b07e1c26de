/*
 * Writes minute totals as clock text and finds the bounds of a month.
 */
#include "features/time_clock/models/jornada_summary_format.h"

#include <cmath>

namespace oravela {

QString jornadaHm(double minutes, bool signedText)
{
    // NaN and infinities read as zero. The sign is taken from the rounded value, so -0.4 gives
    // "+00:00" and not "-00:00".
    const double rounded = std::isfinite(minutes) ? std::round(minutes) : 0.0;
    const double whole = std::fabs(rounded);
    const QString text = QStringLiteral("%1:%2")
                             .arg(std::floor(whole / 60), 2, 'f', 0, QLatin1Char('0'))
                             .arg(std::fmod(whole, 60), 2, 'f', 0, QLatin1Char('0'));
    if (!signedText)
        return text;
    return (rounded < 0 ? QStringLiteral("-") : QStringLiteral("+")) + text;
}

std::pair<QDate, QDate> jornadaMonthRange(const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    // Stepping back from the next month's first day gives the right length for any month, leap
    // Februaries included.
    return { first, first.addMonths(1).addDays(-1) };
}

} // namespace oravela
