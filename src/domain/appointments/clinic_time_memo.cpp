#include "domain/appointments/clinic_time_memo.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

// Far more than a month of a busy clinic; past it the memo starts over rather than grow without end.
constexpr qsizetype clinicTimeMemoLimit = 50000;

} // namespace

ClinicTimeMemo::ClinicTimeMemo(const ClinicClock& clock)
    : m_clock(clock)
    , m_offset(clock.offsetMinutes())
{
}

std::optional<QDateTime> ClinicTimeMemo::timeOf(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    // Only texts are kept: anything else is rare and read as it comes.
    if (!value.isString())
        return serviceClinicTime(value, m_clock);
    if (m_offset != m_clock.offsetMinutes() || m_times.size() > clinicTimeMemoLimit) {
        m_times.clear();
        m_offset = m_clock.offsetMinutes();
    }
    const QString text = value.toString();
    const auto known = m_times.constFind(text);
    if (known != m_times.constEnd())
        return *known;
    const std::optional<QDateTime> time = serviceClinicTime(value, m_clock);
    m_times.insert(text, time);
    return time;
}

} // namespace oravela
