/*
 * Supplies the days of a weekly hours editor and turns stored records into its intervals. Both use
 * the service's weekday number as text for the key, which is what ties an interval to its day.
 */
#include "features/agenda_settings/models/work_intervals.h"

#include "core/time/time_of_day.h"

namespace oravela::work_intervals {

QList<WeekdayIntervals::Day> days()
{
    QList<WeekdayIntervals::Day> days;
    // Index 0 is Monday and gives key "1"; index 6 gives 7 % 7, so Sunday's "0" comes last.
    for (int index = 0; index < 7; ++index)
        days.append({ QString::number((index + 1) % 7), WeekdayIntervals::weekdayLabels().at(index) });
    return days;
}

QList<WeekInterval> fromRecords(const JsonList& records)
{
    QList<WeekInterval> intervals;
    for (const QJsonObject& record : records) {
        // A record without its weekday is Sunday's (0), where it can still be seen and removed.
        const QJsonValue weekday = record.value(u"day_of_week");
        const std::optional<qint64> day
            = weekday.isUndefined() || weekday.isNull() ? std::optional<qint64>(0) : jsonWholePart(weekday);
        const auto start = parseStoredTimeOfDay(record.value(u"start_time").toString());
        const auto end = parseStoredTimeOfDay(record.value(u"end_time").toString());
        // A weekday outside 0 to 6 or an unreadable time drops this record alone; the others keep
        // their order.
        if (!day || *day < 0 || *day > 6 || !start || !end)
            continue;
        // Blocked needs a literal false, so a record without `is_available` counts as working time
        // and its reason is not read.
        WeekInterval interval { QString::number(*day), *start, *end,
            record.value(u"is_available") == QJsonValue(false) };
        if (interval.blocked)
            interval.reason = readOptionalText(record, u"reason");
        interval.id = jsonIdAsString(record.value(u"id")).value_or(QString());
        intervals.append(interval);
    }
    return intervals;
}

} // namespace oravela::work_intervals
