/*
 * Gives wall-clock times through the clinic clock's provider when a provider scope is current, and
 * through the computer's own zone and clock when none is.
 */
#include "core/time/clinic_time.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"

namespace oravela {

QDateTime clinicTimeOfInstant(const QDateTime& instant)
{
    if (!ProviderScope::hasCurrent())
        return instant.toLocalTime();
    return readProvider(clinicClockProvider).at(instant);
}

QDateTime computerNow()
{
    if (!ProviderScope::hasCurrent())
        return QDateTime::currentDateTime();
    return readProvider(clinicClockProvider).currentInstant().toLocalTime();
}

} // namespace oravela
