#include "features/clinical_history/models/record_instant.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;
constexpr qint64 epochJulianDay = 2'440'588;

// Seconds east of UTC of "", "Z", "±HH:MM" or "±HHMM"; none for any other zone, left to the full reader.
std::optional<int> instantZoneSeconds(QStringView zone)
{
    if (zone.isEmpty() || zone == u"Z")
        return 0;
    const bool colon = zone.size() == 6;
    if ((!colon && zone.size() != 5) || (zone[0] != u'+' && zone[0] != u'-') || (colon && zone[3] != u':'))
        return std::nullopt;
    const int hours = plainDigitsValue(zone, 1, 2);
    const int minutes = plainDigitsValue(zone, colon ? 4 : 3, 2);
    if (hours < 0 || hours > 12 || minutes < 0 || minutes > 59)
        return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return zone[0] == u'-' ? -seconds : seconds;
}

// "yyyy-MM-ddTHH:mm:ss", then ".zzz" and the zone; none for any other shape, even one the full reader takes.
std::optional<qint64> handReadInstant(QStringView text)
{
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' || (text[10] != u'T' && text[10] != u' ')
        || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = plainDigitsValue(text, 0, 4);
    const int hour = plainDigitsValue(text, 11, 2);
    const int minute = plainDigitsValue(text, 14, 2);
    const int second = plainDigitsValue(text, 17, 2);
    const QDate day(year, plainDigitsValue(text, 5, 2), plainDigitsValue(text, 8, 2));
    if (year < 1 || !day.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    qsizetype zoneAt = 19;
    int millis = 0;
    if (text.size() > zoneAt && text[zoneAt] == u'.') {
        millis = text.size() >= zoneAt + 4 ? plainDigitsValue(text, zoneAt + 1, 3) : -1;
        if (millis < 0)
            return std::nullopt;
        zoneAt += 4;
    }
    const std::optional<int> zone = instantZoneSeconds(text.sliced(zoneAt));
    if (!zone)
        return std::nullopt;
    const qint64 seconds = (day.toJulianDay() - epochJulianDay) * 86'400 + hour * 3600 + minute * 60 + second;
    return (seconds - *zone) * 1000 + millis;
}

} // namespace

std::optional<qint64> recordInstantMsecs(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (const std::optional<qint64> read = handReadInstant(QStringView(text).trimmed()))
        return read;
    const std::optional<QDateTime> instant = parseServiceInstant(value);
    return instant ? std::optional(instant->toMSecsSinceEpoch()) : std::nullopt;
}

QDateTime recordClinicTime(qint64 msecs, const ClinicClock& clock)
{
    if (const std::optional<int> offset = clock.offsetMinutes())
        return QDateTime::fromMSecsSinceEpoch(msecs + qint64(*offset) * 60'000, Qt::UTC);
    return clock.at(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
}

QDate recordClinicDay(qint64 msecs, const ClinicClock& clock)
{
    const std::optional<int> offset = clock.offsetMinutes();
    if (!offset)
        return recordClinicTime(msecs, clock).date();
    const qint64 wall = msecs + qint64(*offset) * 60'000;
    // Floored, so instants before the epoch fall on the day they belong to.
    const qint64 days = wall / msecsPerDay - (wall % msecsPerDay < 0 ? 1 : 0);
    return QDate::fromJulianDay(days + epochJulianDay);
}

RecordDayReader::RecordDayReader(const ClinicClock& clock)
    : m_clock(clock)
{
}

QDate RecordDayReader::dayOf(qint64 msecs)
{
    if (m_clock.offsetMinutes())
        return recordClinicDay(msecs, m_clock);
    if (m_first <= msecs && msecs <= m_last)
        return m_day;
    const QDateTime wall = recordClinicTime(msecs, m_clock);
    const QDate day = wall.date();
    if (day == m_day && wall.offsetFromUtc() == m_offset && m_first <= msecs) {
        m_last = msecs;
        return day;
    }
    // The day's first instant, when it exists at the same offset; otherwise this instant alone is known.
    const QDateTime start(day, QTime(0, 0), Qt::LocalTime);
    const bool sameOffset = start.isValid() && start.date() == day && start.offsetFromUtc() == wall.offsetFromUtc()
        && start.toMSecsSinceEpoch() <= msecs;
    m_day = day;
    m_offset = wall.offsetFromUtc();
    m_first = sameOffset ? start.toMSecsSinceEpoch() : msecs;
    m_last = msecs;
    return day;
}

} // namespace oravela
