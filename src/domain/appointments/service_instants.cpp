#include "domain/appointments/service_instants.h"

#include "core/time/clinic_clock.h"

namespace oravela {

std::optional<QDateTime> parseAgendaInstant(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<QDateTime> clinicTimeOf(const ClinicClock& clock, const QJsonObject& record, QStringView key)
{
    const auto instant = parseAgendaInstant(record.value(key));
    if (!instant)
        return std::nullopt;
    return clock.at(*instant);
}

int minuteOfDay(const QDateTime& clinicTime)
{
    const QTime time = clinicTime.time();
    return time.hour() * 60 + time.minute();
}

qint64 wholeMinutesBetween(const QDateTime& from, const QDateTime& to) { return from.secsTo(to) / 60; }

QString serviceInstantText(const QDateTime& instant) { return instant.toUTC().toString(Qt::ISODateWithMs); }

} // namespace oravela
