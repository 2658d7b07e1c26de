#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonValue>

#include <optional>

namespace oravela {

class ClinicClock;

// A service instant as milliseconds since the epoch, read as parseServiceInstant reads it. The shapes the
// service writes ("2026-12-18T13:00:00Z", with milliseconds or an offset) are read by hand: the history and
// the procedures tab read thousands of them per redraw, and QDateTime's own reader is slow.
std::optional<qint64> recordInstantMsecs(const QJsonValue& value);

// The clinic's wall-clock time and day of an instant, as ClinicClock::at gives them.
QDateTime recordClinicTime(qint64 msecs, const ClinicClock& clock);
QDate recordClinicDay(qint64 msecs, const ClinicClock& clock);

} // namespace oravela
