#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace oravela {

// Times of day as the forms write them: "HH:mm" on a 24-hour clock. These are the one reader of such texts.
QString formatTimeOfDay(QTime time);
// One or two digits, ":", two digits; hour at most 23, minute at most 59; blanks around are ignored.
std::optional<QTime> parseTimeOfDay(const QString& text);
// A time the service stored, which may carry seconds ("08:00:00", "8:00"); the seconds are dropped.
std::optional<QTime> parseStoredTimeOfDay(const QString& text);
bool isValidTimeOfDay(const QString& text);
// Times of day as the service stores them in schedules: the same texts, or with ":ss" after them (seconds
// are dropped), and "24:00" for the end of the day. Minutes after midnight, 0 to 1440.
std::optional<int> parseMinuteOfDay(const QString& text);

} // namespace oravela
