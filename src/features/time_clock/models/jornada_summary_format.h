#pragma once

#include <QDate>
#include <QString>

#include <utility>

namespace oravela {

// Minutes as "HH:MM", rounded to the nearest minute (halves away from zero), hours of at least two digits;
// with `signedText` a "-" or "+" in front (zero is "+00:00"), without it never a sign.
QString jornadaHm(double minutes, bool signedText = false);
// The first and the last day of the month of `day` (a day on the clinic's calendar).
std::pair<QDate, QDate> jornadaMonthRange(const QDate& day);

} // namespace oravela
