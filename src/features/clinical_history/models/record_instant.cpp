#include "features/clinical_history/models/record_instant.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <algorithm>

namespace oravela {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;
constexpr qint64 epochJulianDay = 2'440'588;

// Floored, so instants before the epoch fall on the day they belong to.
QDate dayOfWallMsecs(qint64 wall)
{
    const qint64 days = wall / msecsPerDay - (wall % msecsPerDay < 0 ? 1 : 0);
    return QDate::fromJulianDay(days + epochJulianDay);
}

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
    return dayOfWallMsecs(msecs + qint64(*offset) * 60'000);
}

namespace {

// Seconds east of UTC at which the clinic's clock reads the instant.
int wallOffsetAt(qint64 msecs, const ClinicClock& clock)
{
    const QDateTime wall = recordClinicTime(msecs, clock);
    return int((QDateTime(wall.date(), wall.time(), Qt::UTC).toMSecsSinceEpoch() - msecs) / 1000);
}

} // namespace

RecordDayReader::RecordDayReader(const ClinicClock& clock)
    : m_clock(clock)
{
}

// The zone's own record of its changes says where the stretch holding `msecs` starts and ends; it is kept
// only where the conversion agrees with it at both ends. Local times before the epoch are read without
// summer time, so stretches start at the epoch at the earliest.
void RecordDayReader::learnStretch(qint64 msecs, int offset)
{
    // The zone is read with the first conversion: a reader asked for no day asks for no zone.
    if (!m_zoneRead) {
        m_zone = QTimeZone::systemTimeZone();
        m_zoneRead = true;
        m_zoneAgrees = m_zone.isValid();
    }
    if (!m_zoneAgrees || msecs < 0)
        return;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    const QDateTime before = m_zone.previousTransition(at).atUtc;
    const QDateTime after = m_zone.nextTransition(at).atUtc;
    const qint64 first = before.isValid() ? std::max<qint64>(0, before.toMSecsSinceEpoch()) : 0;
    const qint64 end = after.isValid() ? after.toMSecsSinceEpoch() : msecs + 1;
    // A zone read otherwise than the conversion reads it is not asked again: the days are read one by one.
    m_zoneAgrees = m_zone.offsetFromUtc(at) == offset && first <= msecs && msecs < end
        && wallOffsetAt(first, m_clock) == offset && wallOffsetAt(end - 1, m_clock) == offset;
    if (!m_zoneAgrees)
        return;
    m_stretchFirst = first;
    m_stretchEnd = end;
    m_stretchOffset = offset;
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
    if (m_stretchFirst <= msecs && msecs < m_stretchEnd)
        return dayOfWallMsecs(msecs + qint64(m_stretchOffset) * 1000);
    if (m_startsDay && m_first - msecsPerDay <= msecs && msecs < m_first && dayBeforeKnown())
        return m_day;
    const QDateTime wall = recordClinicTime(msecs, m_clock);
    const QDate day = wall.date();
    // Each zone reading asks the system for the zone again: the offset is worked out from the fields instead.
    const int offset = int((QDateTime(day, wall.time(), Qt::UTC).toMSecsSinceEpoch() - msecs) / 1000);
    learnStretch(msecs, offset);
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
