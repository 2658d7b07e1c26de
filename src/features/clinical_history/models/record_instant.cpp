#include "features/clinical_history/models/record_instant.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;
constexpr qint64 epochJulianDay = 2'440'588;

} // namespace

std::optional<qint64> recordInstantMsecs(const QJsonValue& value) { return parseServiceInstantMsecs(value); }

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

// Newest first, a list's next day is mostly the one before: when it starts a whole day earlier at the same
// offset, one reading of its midnight stands for the day.
bool RecordDayReader::dayBeforeKnown()
{
    const qint64 start = m_first - msecsPerDay;
    const QDateTime wall = recordClinicTime(start, m_clock);
    const QDate before = m_day.addDays(-1);
    if (wall.date() != before || wall.time() != QTime(0, 0))
        return false;
    m_day = before;
    m_last = m_first - 1;
    m_first = start;
    return true;
}

QDate RecordDayReader::dayOf(qint64 msecs)
{
    if (m_clock.offsetMinutes())
        return recordClinicDay(msecs, m_clock);
    if (m_first <= msecs && msecs <= m_last)
        return m_day;
    if (m_startsDay && m_first - msecsPerDay <= msecs && msecs < m_first && dayBeforeKnown())
        return m_day;
    const QDateTime wall = recordClinicTime(msecs, m_clock);
    const QDate day = wall.date();
    // Each zone reading asks the system for the zone again: the offset is worked out from the fields instead.
    const int offset = int((QDateTime(day, wall.time(), Qt::UTC).toMSecsSinceEpoch() - msecs) / 1000);
    if (day == m_day && offset == m_offset && m_first <= msecs) {
        m_last = msecs;
        return day;
    }
    // The day's first instant when the day starts at the same offset: its wall clock then reads midnight;
    // otherwise this instant alone is known.
    const qint64 startMsecs = msecs - wall.time().msecsSinceStartOfDay();
    const QDateTime start = recordClinicTime(startMsecs, m_clock);
    const bool sameOffset = start.date() == day && start.time() == QTime(0, 0);
    m_day = day;
    m_offset = offset;
    m_first = sameOffset ? startMsecs : msecs;
    m_startsDay = sameOffset;
    m_last = msecs;
    return day;
}

} // namespace oravela
