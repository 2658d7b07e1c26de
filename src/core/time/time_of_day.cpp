/*
 * Reads and writes times of day. One pattern splits the text into fields for all the parsers, and
 * each parser then applies its own limits on the hour and on seconds.
 */
#include "core/time/time_of_day.h"

#include <QRegularExpression>

namespace oravela {

namespace {

struct TimeOfDayFields
{
    int hour;
    int minute;
    bool hasSeconds;
};

// The hour is left unbounded because callers differ: two of them stop at 23, while
// parseMinuteOfDay also takes 24:00.
std::optional<TimeOfDayFields> timeOfDayFields(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::([0-5]\\d))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const TimeOfDayFields fields { match.captured(1).toInt(), match.captured(2).toInt(), match.hasCaptured(3) };
    // The pattern lets minutes 60 to 99 through, whereas it limits seconds itself.
    if (fields.minute > 59)
        return std::nullopt;
    return fields;
}

} // namespace

QString formatTimeOfDay(QTime time) { return time.toString(QStringLiteral("HH:mm")); }

std::optional<QTime> parseTimeOfDay(const QString& text)
{
    const std::optional<TimeOfDayFields> fields = timeOfDayFields(text);
    if (!fields || fields->hasSeconds || fields->hour > 23)
        return std::nullopt;
    return QTime(fields->hour, fields->minute);
}

std::optional<QTime> parseStoredTimeOfDay(const QString& text)
{
    const std::optional<TimeOfDayFields> fields = timeOfDayFields(text);
    if (!fields || fields->hour > 23)
        return std::nullopt;
    return QTime(fields->hour, fields->minute);
}

bool isValidTimeOfDay(const QString& text) { return parseTimeOfDay(text).has_value(); }

std::optional<int> parseMinuteOfDay(const QString& text)
{
    const std::optional<TimeOfDayFields> fields = timeOfDayFields(text);
    if (!fields)
        return std::nullopt;
    // "08:30:45" gives 8 * 60 + 30 = 510. Testing the sum rather than the hour accepts "24:00" as
    // 1440 and refuses "24:01" as 1441.
    const int minutes = fields->hour * 60 + fields->minute;
    // 24:00 closes a day; any later time names no time of day.
    if (minutes > 24 * 60)
        return std::nullopt;
    return minutes;
}

} // namespace oravela
