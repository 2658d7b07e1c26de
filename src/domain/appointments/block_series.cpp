/*
 * Holds the calendar arithmetic for repeating time blocks: which days a rule covers, when a series
 * ends, and how its start, end and weekdays convert to and from text. The end date of a counted
 * series comes from walking day by day through BlockSeries::matches, so both follow the same rule.
 * Weekday numbers follow QDate, 1 for Monday to 7 for Sunday.
 */
#include "domain/appointments/block_series.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace oravela {

namespace {

// Indexed by weekday number minus one, so the order must stay Monday first.
const std::array<const char*, 7> blockSeriesDayNames { "monday", "tuesday", "wednesday", "thursday", "friday",
    "saturday", "sunday" };

// A Wednesday (3) moves back 2 days and a Sunday (7) moves back 6, so a week runs from Monday to
// Sunday.
QDate blockSeriesMonday(const QDate& date) { return date.addDays(1 - date.dayOfWeek()); }

} // namespace

bool BlockSeries::matches(const QDate& date) const
{
    // Days before the start are not ruled out here; dateOfOccurrence avoids them by walking
    // forward from the start.
    if (frequency == u"monthly") {
        // (day - 1) / 7 ranks the weekday within its month: the 8th to the 14th give 1, the second
        // one. A start on the 29th or later has rank 4, so months without a fifth such weekday are
        // skipped.
        if (sameMomentOfMonth)
            return date.dayOfWeek() == start.dayOfWeek() && (date.day() - 1) / 7 == (start.day() - 1) / 7;
        // A start on the 31st matches only in months that have 31 days.
        return date.day() == start.day();
    }
    if (!weekdays.contains(date.dayOfWeek()))
        return false;
    if (frequency != u"biweekly")
        return true;
    // Calendar days, so no daylight-saving hour can tip the count of weeks.
    const qint64 days = blockSeriesMonday(start).daysTo(blockSeriesMonday(date));
    const qint64 weeks = std::llround(double(days) / 7.0);
    // The start's own week is week 0 and counts. Mondays 14 days apart give 2 and match; 7 days
    // apart give 1 and do not.
    return weeks % 2 == 0;
}

QDate BlockSeries::dateOfOccurrence(int count) const
{
    QDate day = start;
    int found = 0;
    // The bound ends the walk for a rule that matches too few days, such as a weekly one with no
    // weekdays. The day reached after the last step is then returned, whether it matches or not.
    for (int step = 0; step < 4392; ++step) {
        if (matches(day) && ++found >= count)
            return day;
        day = day.addDays(1);
    }
    return day;
}

QDate blockSameDayYearsLater(const QDate& date, int years)
{
    const int year = date.year() + years;
    if (date.month() == 2 && date.day() == 29 && !QDate::isLeapYear(year))
        return QDate(year, 3, 1);
    return QDate(year, date.month(), date.day());
}

QDate blockSeriesEndDate(const BlockSeries& series, const QString& ends, const QDate& endDate, int count)
{
    if (ends == u"count")
        return series.dateOfOccurrence(count);
    // An endless series still gets a last day, three years after its start. Any other value of
    // `ends` falls through to the given end date.
    if (ends == u"never")
        return blockSameDayYearsLater(series.start, 3);
    return endDate;
}

QString blockMonthlyExample(const QDate& date, bool sameMomentOfMonth)
{
    if (!sameMomentOfMonth)
        return QString::fromUtf8("Este bloqueio vai repetir todo dia %1 do mês.").arg(date.day());
    static const QStringList ordinals { "primeira", "segunda", "terceira", "quarta", "quinta" };
    static const QStringList names { QString::fromUtf8("segunda-feira"), QString::fromUtf8("terça-feira"),
        QString::fromUtf8("quarta-feira"), QString::fromUtf8("quinta-feira"), QString::fromUtf8("sexta-feira"),
        QString::fromUtf8("sábado"), QStringLiteral("domingo") };
    const int weekday = date.dayOfWeek();
    const bool weekend = weekday >= 6;
    // The 14th gives 13 / 7 = 1, "segunda". The date must be valid, since its weekday indexes the
    // names below.
    QString ordinal = ordinals.at(std::min((date.day() - 1) / 7, 4));
    if (weekend)
        ordinal.back() = u'o';
    return QString::fromUtf8("Este bloqueio vai repetir ") + (weekend ? QStringLiteral("todo") : QStringLiteral("toda"))
        + u' ' + ordinal + u' ' + names.at(weekday - 1) + QString::fromUtf8(" do mês.");
}

std::optional<QTime> parseBlockStartTime(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() < 2)
        return std::nullopt;
    bool hourRead = false;
    bool minuteRead = false;
    const int hour = parts.at(0).toInt(&hourRead);
    const int minute = parts.at(1).toInt(&minuteRead);
    const QTime time(hour, minute);
    // A failed toInt returns 0, so without the flags "ab:cd" would read as midnight. "24:00" is
    // numeric but not a valid QTime.
    if (!hourRead || !minuteRead || !time.isValid())
        return std::nullopt;
    return time;
}

QTime defaultBlockEndTime(const QTime& start, int intervalMinutes)
{
    // The slot's minute within the start's hour when it lies later in it, else the same minute an hour on.
    const int minute = (start.minute() + std::max(intervalMinutes, 1)) % 60;
    // 08:00 with 30 minutes ends at 08:30. 08:45 with 30 gives minute 15, which is not later, so
    // it ends at 09:45.
    if (minute > start.minute())
        return QTime(start.hour(), minute);
    if (start.hour() >= 23)
        return QTime(23, 59);
    return QTime(start.hour() + 1, start.minute());
}

QJsonArray blockWeekdayNames(const QSet<int>& weekdays)
{
    QJsonArray names;
    // Counting through the week gives a fixed order, which iterating a QSet does not.
    for (int day = 1; day <= 7; ++day) {
        if (weekdays.contains(day))
            names.append(QString::fromLatin1(blockSeriesDayNames.at(day - 1)));
    }
    return names;
}

QSet<int> blockWeekdaysFromNames(const QJsonArray& names)
{
    QSet<int> days;
    for (const QJsonValue& name : names) {
        const QString lower = name.toString().toLower();
        for (int day = 1; day <= 7; ++day) {
            if (lower == QLatin1String(blockSeriesDayNames.at(day - 1)))
                days.insert(day);
        }
    }
    return days;
}

} // namespace oravela
