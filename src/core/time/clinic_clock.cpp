/*
 * Converts between instants and the clinic's wall clock, using an offset in minutes or, without
 * one, the computer's local time. Listeners are told when the offset changes, not as time passes.
 */
#include "core/time/clinic_clock.h"

#include "core/json/json_read.h"

#include <cmath>
#include <limits>

namespace oravela {

const Provider<ClinicClock> clinicClockProvider { "clinicClockProvider",
    [](ProviderScope&) { return std::make_unique<ClinicClock>(); } };

ClinicClock::ClinicClock(QObject* parent)
    : Notifier(parent)
{
}

void ClinicClock::setOffsetMinutes(std::optional<int> minutes)
{
    if (minutes == m_offsetMinutes)
        return;
    m_offsetMinutes = minutes;
    notifyChanged();
}

void ClinicClock::setInstantSource(InstantSource source) { m_instantSource = std::move(source); }

QDateTime ClinicClock::currentInstant() const
{
    return m_instantSource ? m_instantSource() : QDateTime::currentDateTimeUtc();
}

QDateTime ClinicClock::at(const QDateTime& instant) const
{
    if (!m_offsetMinutes)
        return instant.toLocalTime();
    // With an offset of -180, 12:00 UTC becomes 09:00, still flagged UTC. Widening to qint64
    // before multiplying keeps large offsets from overflowing.
    return instant.toUTC().addSecs(qint64(*m_offsetMinutes) * 60);
}

QDateTime ClinicClock::toUtc(const QDateTime& wallClock) const
{
    if (!m_offsetMinutes)
        return wallClock.toUTC();
    const QTime time = wallClock.time();
    // Only the calendar fields count here, whatever zone the value is flagged with: 09:00 at -180
    // is rebuilt as 09:00 UTC, then moved 180 minutes on to 12:00 UTC.
    const QDateTime fields(wallClock.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
    return fields.addSecs(-qint64(*m_offsetMinutes) * 60);
}

std::optional<int> clinicOffsetFromUser(const QJsonObject& user)
{
    const QJsonValue tenant = user.value(u"tenant");
    if (!tenant.isObject())
        return std::nullopt;
    const QJsonValue offset = tenant.toObject().value(u"timezone_offset_minutes");
    if (!offset.isDouble())
        return std::nullopt;
    // A value no int can hold is no offset at all.
    const std::optional<qint64> minutes = jsonWholePart(offset);
    // Checked while still 64 bits wide, because the cast below would change a larger value.
    if (!minutes || std::abs(*minutes) > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*minutes);
}

} // namespace oravela

#include "moc_clinic_clock.cpp"
