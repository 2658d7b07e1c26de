#include "core/time/service_instant.h"

#include "core/time/clinic_clock.h"
#include "core/time/clinic_time.h"

#include <QRegularExpression>

#include <functional>

namespace oravela {

namespace {

// Qt reads "2026-12-18" as a date-time at local midnight; a day must never be mistaken for an instant.
bool isDateAlone(QStringView text) { return text.size() == 10; }

std::optional<QString> serviceTimeText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<QDate> leadingServiceDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:$|[T ])"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

using ClinicReading = std::function<QDateTime(const QDateTime&)>;

std::optional<QDateTime> serviceTimeOnClinicClock(const QJsonValue& value, const ClinicReading& toClinic)
{
    const std::optional<QDateTime> instant = parseServiceInstant(value);
    return instant ? std::optional(toClinic(*instant)) : std::nullopt;
}

std::optional<QDate> serviceDayOnClinicClock(const QJsonValue& value, const ClinicReading& toClinic)
{
    if (const std::optional<QString> text = serviceTimeText(value); text && isDateAlone(*text))
        return leadingServiceDate(*text);
    const std::optional<QDateTime> time = serviceTimeOnClinicClock(value, toClinic);
    return time ? std::optional(time->date()) : std::nullopt;
}

} // namespace

std::optional<QDateTime> parseServiceInstant(const QJsonValue& value)
{
    const std::optional<QString> text = serviceTimeText(value);
    if (!text || isDateAlone(*text) || !leadingServiceDate(*text))
        return std::nullopt;
    QDateTime instant = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (instant.isValid() && instant.timeSpec() == Qt::LocalTime)
        instant = QDateTime::fromString(*text + u'Z', Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    return instant.toUTC();
}

std::optional<QDateTime> serviceClinicTime(const QJsonValue& value, const ClinicClock& clock)
{
    return serviceTimeOnClinicClock(value, [&clock](const QDateTime& instant) { return clock.at(instant); });
}

std::optional<QDateTime> serviceClinicTime(const QJsonValue& value)
{
    return serviceTimeOnClinicClock(value, clinicTimeOfInstant);
}

std::optional<QDate> parseServiceDate(const QJsonValue& value)
{
    const std::optional<QString> text = serviceTimeText(value);
    if (!text || (!isDateAlone(*text) && !parseServiceInstant(value)))
        return std::nullopt;
    return leadingServiceDate(*text);
}

std::optional<QDate> serviceClinicDay(const QJsonValue& value, const ClinicClock& clock)
{
    return serviceDayOnClinicClock(value, [&clock](const QDateTime& instant) { return clock.at(instant); });
}

std::optional<QDate> serviceClinicDay(const QJsonValue& value)
{
    return serviceDayOnClinicClock(value, clinicTimeOfInstant);
}

} // namespace oravela
