#pragma once

#include <QDate>
#include <QJsonArray>
#include <QSet>
#include <QString>
#include <QTime>

#include <optional>

namespace oravela {

// How a time block repeats: one day, every day of a period, or chosen days of a rule.
enum class BlockRepeatMode { once, dateRange, weekdays };

// A repeating rule of blocked days: "weekly", "biweekly" or "monthly" from `start`. Weekdays are 1
// (Monday) to 7 (Sunday); monthly rules ignore them.
struct BlockSeries
{
    QDate start;
    QString frequency = QStringLiteral("weekly");
    QSet<int> weekdays;
    // Monthly: e.g. every second Tuesday, rather than every 14th.
    bool sameMomentOfMonth = false;

    bool matches(const QDate& date) const;
    // The day of the `count`-th occurrence, the start counting when it matches.
    QDate dateOfOccurrence(int count) const;
};

// The last day sent for a series that ends on `ends` ("date", "count" or "never").
QDate blockSeriesEndDate(const BlockSeries& series, const QString& ends, const QDate& endDate, int count);

// The same month and day `years` later; 29 February becomes 1 March in a year without one.
QDate blockSameDayYearsLater(const QDate& date, int years);

// The sentence that explains a monthly rule starting on `date`.
QString blockMonthlyExample(const QDate& date, bool sameMomentOfMonth);

// A default start time as the agenda hands it ("8:5", "08:00:00"): the hour and minute of its first two
// parts; none when those are not numbers of a valid time.
std::optional<QTime> parseBlockStartTime(const QString& text);

// A new block's end: the start's hour at the minute one slot on when that minute is later in the hour, else
// the same minute an hour on; kept inside the day (23:59 at the latest).
QTime defaultBlockEndTime(const QTime& start, int intervalMinutes);

// Weekday numbers as the service names them ("monday" … "sunday"), in ascending order.
QJsonArray blockWeekdayNames(const QSet<int>& weekdays);
// The numbers of the names a stored rule lists (any case); other names are ignored.
QSet<int> blockWeekdaysFromNames(const QJsonArray& names);

} // namespace oravela
