#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace oravela {

// Times of day as the forms write them: "HH:mm" on a 24-hour clock.
QString formatTimeOfDay(QTime time);
// One or two digits, ":", two digits; hour at most 23, minute at most 59.
std::optional<QTime> parseTimeOfDay(const QString& text);
bool isValidTimeOfDay(const QString& text);

} // namespace oravela
