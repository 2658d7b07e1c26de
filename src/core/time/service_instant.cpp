/*
 * Reads the service's time texts as instants, milliseconds or days, and puts them on a clinic
 * clock. Strict readers working on fixed character positions go first; a text they decline is not
 * yet an error, since it falls through to Qt's ISO parser. The overloads with and without a clock
 * share the same helpers and differ only in the conversion function they pass in. A date alone is
 * told apart by its length before Qt's parser or a clock sees it.
 */
#include "core/time/service_instant.h"

#include "core/time/clinic_clock.h"
#include "core/time/clinic_time.h"

#include <QRegularExpression>

#include <functional>

namespace oravela {

namespace {

// Qt reads "2026-12-18" as a date-time at local midnight; a day must never be mistaken for an instant.
bool isDateAlone(QStringView text) { return text.size() == 10; }

// Trims before anyone measures the text, because the length decides whether it is a date alone.
// Non-strings and blank strings both give none.
std::optional<QString> serviceTimeText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<QDate> leadingServiceDate(const QString& text)
{
    // The date must end the text or be followed by "T" or a space, so "2026-12-181" does not pass
    // as December 18.
    static const QRegularExpression shape(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:$|[T ])"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(match.captured(1), Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// The service's usual "yyyy-MM-ddTHH:mm:ssZ", read without Qt's general parser, which lists of thousands of
// records feel; any other text, or one that is not a real day and time, is left to the parser.
std::optional<QDateTime> plainUtcInstant(const QString& text)
{
    if (text.size() != 20 || text.at(10) != u'T' || text.at(19) != u'Z')
        return std::nullopt;
    if (text.at(13) != u':' || text.at(16) != u':')
        return std::nullopt;
    const std::optional<QDate> day = plainIsoDay(QStringView(text).first(10));
    // A character that is no digit yields -1, which QTime rejects along with values such as 60
    // seconds, so one validity test covers both.
    const QTime time(plainDigitsValue(text, 11, 2), plainDigitsValue(text, 14, 2), plainDigitsValue(text, 17, 2));
    if (!day || !time.isValid())
        return std::nullopt;
    return QDateTime(*day, time, Qt::UTC);
}

// The Julian day of 1970-01-01 as QDate counts it; subtracting it leaves days since the epoch.
constexpr qint64 epochJulianDay = 2'440'588;

// Seconds east of UTC of "", "Z", "±HH:MM" or "±HHMM"; none for any other zone, left to the full reader.
std::optional<int> instantZoneSeconds(QStringView zone)
{
    if (zone.isEmpty() || zone == u"Z")
        return 0;
    // The colon form has six characters and the compact one five, which also settles whether the
    // minutes start at index 4 or 3.
    const bool colon = zone.size() == 6;
    if ((!colon && zone.size() != 5) || (zone[0] != u'+' && zone[0] != u'-') || (colon && zone[3] != u':'))
        return std::nullopt;
    const int hours = plainDigitsValue(zone, 1, 2);
    const int minutes = plainDigitsValue(zone, colon ? 4 : 3, 2);
    if (hours < 0 || hours > 12 || minutes < 0 || minutes > 59)
        return std::nullopt;
    // The sign is applied to the whole sum, so the minutes follow it too: "-03:30" is 10800 +
    // 1800, returned as -12600.
    const int seconds = hours * 3600 + minutes * 60;
    return zone[0] == u'-' ? -seconds : seconds;
}

// "yyyy-MM-ddTHH:mm:ss", then ".zzz" and the zone; none for any other shape, even one the full reader takes.
std::optional<qint64> handReadInstant(QStringView text)
{
    // The length test must stay first: it guards the fixed indexes here and the digit reads below,
    // which go up to index 18.
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' || (text[10] != u'T' && text[10] != u' ')
        || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = plainDigitsValue(text, 0, 4);
    const int hour = plainDigitsValue(text, 11, 2);
    const int minute = plainDigitsValue(text, 14, 2);
    const int second = plainDigitsValue(text, 17, 2);
    const QDate day(year, plainDigitsValue(text, 5, 2), plainDigitsValue(text, 8, 2));
    // The year needs its own test because QDate accepts negative years, so the -1 of an unreadable
    // year could pass as a date. A month or day of -1 already makes the date invalid.
    if (year < 1 || !day.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    qsizetype zoneAt = 19;
    int millis = 0;
    if (text.size() > zoneAt && text[zoneAt] == u'.') {
        // Exactly three fraction digits are read by hand. With fewer, the value is -1 or the read
        // runs into the zone and fails; a fourth digit is left at the start of the zone text and
        // fails there. Either way the text goes to the full parser.
        millis = text.size() >= zoneAt + 4 ? plainDigitsValue(text, zoneAt + 1, 3) : -1;
        if (millis < 0)
            return std::nullopt;
        zoneAt += 4;
    }
    const std::optional<int> zone = instantZoneSeconds(text.sliced(zoneAt));
    if (!zone)
        return std::nullopt;
    // Local seconds minus the zone's offset give UTC. For "1970-01-02T00:00:00-03:00" that is
    // 86400 + 10800 = 97200 seconds, returned as 97200000 milliseconds.
    const qint64 seconds = (day.toJulianDay() - epochJulianDay) * 86'400 + hour * 3600 + minute * 60 + second;
    return (seconds - *zone) * 1000 + millis;
}

using ClinicReading = std::function<QDateTime(const QDateTime&)>;

std::optional<QDateTime> serviceTimeOnClinicClock(const QJsonValue& value, const ClinicReading& toClinic)
{
    const std::optional<QDateTime> instant = parseServiceInstant(value);
    return instant ? std::optional(toClinic(*instant)) : std::nullopt;
}

std::optional<QDate> serviceDayOnClinicClock(const QJsonValue& value, const ClinicReading& toClinic)
{
    // A date alone returns before the clock is used. Taken as midnight UTC, it would fall on the
    // previous day for a clinic at UTC-03:00.
    if (const std::optional<QString> text = serviceTimeText(value); text && isDateAlone(*text))
        return leadingServiceDate(*text);
    const std::optional<QDateTime> time = serviceTimeOnClinicClock(value, toClinic);
    return time ? std::optional(time->date()) : std::nullopt;
}

} // namespace

std::optional<QDateTime> parseServiceInstant(const QJsonValue& value)
{
    const std::optional<QString> text = serviceTimeText(value);
    if (!text || isDateAlone(*text))
        return std::nullopt;
    if (const std::optional<QDateTime> plain = plainUtcInstant(*text))
        return plain;
    // Qt's parser is reached only by texts that start with a real date, written in full and
    // properly delimited.
    if (!leadingServiceDate(*text))
        return std::nullopt;
    QDateTime instant = QDateTime::fromString(*text, Qt::ISODateWithMs);
    // A local time spec shows that the text named no zone. Reading it again with "Z" keeps the
    // written hour, while converting the first result would shift it by the computer's offset.
    if (instant.isValid() && instant.timeSpec() == Qt::LocalTime)
        instant = QDateTime::fromString(*text + u'Z', Qt::ISODateWithMs);
    if (!instant.isValid())
        return std::nullopt;
    return instant.toUTC();
}

std::optional<qint64> parseServiceInstantMsecs(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // The view points into the local string, so that string has to outlive this call.
    if (const std::optional<qint64> read = handReadInstant(QStringView(text).trimmed()))
        return read;
    const std::optional<QDateTime> instant = parseServiceInstant(value);
    return instant ? std::optional(instant->toMSecsSinceEpoch()) : std::nullopt;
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
    // What follows the date must still form a readable instant, or the whole value is refused; the
    // day itself is then taken from the written text, not from the instant.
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

// The caller must make sure that the range lies inside the text and that the number fits an int;
// neither is checked here. Only "0" to "9" count, so digits of other scripts give -1 as well.
int plainDigitsValue(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype at = from; at < from + count; ++at) {
        const char16_t digit = text[at].unicode();
        if (digit < u'0' || digit > u'9')
            return -1;
        value = value * 10 + (digit - u'0');
    }
    return value;
}

std::optional<QDate> plainIsoDay(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate day(plainDigitsValue(text, 0, 4), plainDigitsValue(text, 5, 2), plainDigitsValue(text, 8, 2));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

} // namespace oravela
