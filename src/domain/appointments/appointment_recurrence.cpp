/*
 * Computes the dates of a repeating appointment. Each date is stepped from the start by its index,
 * then moved to the wanted weekday if one is given, so a shift in one date does not carry into the
 * next.
 */
#include "domain/appointments/appointment_recurrence.h"

#include <algorithm>

namespace oravela {

namespace {

constexpr int recurrenceMaxOccurrences = 60;

std::optional<int> recurrenceMonthsPerStep(const QString& kind)
{
    if (kind == u"monthly")
        return 1;
    if (kind == u"bimonthly")
        return 2;
    if (kind == u"quarterly")
        return 3;
    if (kind == u"semiannual")
        return 6;
    if (kind == u"annual")
        return 12;
    return std::nullopt;
}

// A day past the end of the month carries into the next one (31 Jan + 1 month is 3 Mar), as the service's
// calendar arithmetic does; each step counts from the base, never from the previous date.
QDateTime recurrenceMonthStep(const QDateTime& base, int monthsAhead)
{
    // Months are counted from zero across years so that division gives the year and the remainder
    // the month. For 31 January 2026 plus one, 24313 gives 2026 and remainder 1, February; adding
    // 30 days to its first gives 3 March.
    const int monthIndex = base.date().year() * 12 + base.date().month() - 1 + monthsAhead;
    const QDate firstOfMonth(monthIndex / 12, monthIndex % 12 + 1, 1);
    const QTime time = base.time();
    QDateTime stepped = base;
    stepped.setDate(firstOfMonth.addDays(base.date().day() - 1));
    // Seconds are dropped here; the kinds stepped in days keep them.
    stepped.setTime(QTime(time.hour(), time.minute()));
    return stepped;
}

} // namespace

QDateTime recurrenceOffset(const QString& kind, int index, const QDateTime& base, int intervalDays)
{
    if (kind == u"weekly")
        return base.addDays(7LL * index);
    if (kind == u"biweekly")
        return base.addDays(14LL * index);
    if (kind == u"custom")
        return base.addDays(qint64(index) * std::clamp(intervalDays, 1, 365));
    if (const auto months = recurrenceMonthsPerStep(kind))
        return recurrenceMonthStep(base, index * *months);
    return base;
}

QDateTime snapToWeekday(const QDateTime& date, std::optional<int> weekday)
{
    if (!weekday)
        return date;
    const int current = date.date().dayOfWeek();
    // Picks the nearest such weekday, from 3 days back to 3 ahead. Friday (5) to Monday (1) gives
    // -1, then 6, then 3 days forward. Adding 7 is needed because % keeps a negative sign.
    const int shift = ((((*weekday - current + 3) % 7) + 7) % 7) - 3;
    return date.addDays(shift);
}

QList<QDateTime> recurrenceOccurrences(
    const QString& kind, int count, const QDateTime& start, int intervalDays, std::optional<int> targetWeekday)
{
    const int n = (kind == u"none" || count < 1) ? 1 : std::min(count, recurrenceMaxOccurrences);
    QList<QDateTime> dates;
    dates.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QDateTime date = recurrenceOffset(kind, i, start, intervalDays);
        // The first date stays as chosen, even on another weekday.
        dates.append(i == 0 ? date : snapToWeekday(date, targetWeekday));
    }
    return dates;
}

} // namespace oravela
