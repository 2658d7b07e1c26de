#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace oravela {

// The national holiday on the date's calendar day (its fields as they stand), or nullopt.
std::optional<QString> brHolidayName(const QDate& date);
std::optional<QString> brHolidayName(const QDateTime& date);
QDate easterSunday(int year);
// How many years have had their table built in this run (each is built once).
int brHolidayYearsBuilt();

} // namespace oravela
