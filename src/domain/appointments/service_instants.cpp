/*
 * Reads a record's times as clinic wall-clock values, does minute sums on them and writes instants
 * as UTC text.
 */
#include "domain/appointments/service_instants.h"

#include "core/time/service_instant.h"

namespace oravela {

std::optional<QDateTime> clinicTimeOf(const ClinicClock& clock, const QJsonObject& record, QStringView key)
{
    return serviceClinicTime(record.value(key), clock);
}

int minuteOfDay(const QDateTime& clinicTime)
{
    // Seconds are dropped: 14:30:59 gives 870.
    const QTime time = clinicTime.time();
    return time.hour() * 60 + time.minute();
}

// 90 seconds give 1 and -90 give -1.
qint64 wholeMinutesBetween(const QDateTime& from, const QDateTime& to) { return from.secsTo(to) / 60; }

QString serviceInstantText(const QDateTime& instant) { return instant.toUTC().toString(Qt::ISODateWithMs); }

} // namespace oravela
