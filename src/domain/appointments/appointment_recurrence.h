#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// Weekdays count from 1 (Monday) to 7 (Sunday). Date-times are clinic wall-clock values: days and months
// are stepped on the calendar, so an offset change never moves the time of day.
QList<QDateTime> recurrenceOccurrences(const QString& kind, int count, const QDateTime& start, int intervalDays = 21,
    std::optional<int> targetWeekday = std::nullopt);
QDateTime recurrenceOffset(const QString& kind, int index, const QDateTime& base, int intervalDays);
QDateTime snapToWeekday(const QDateTime& date, std::optional<int> weekday);

} // namespace oravela
