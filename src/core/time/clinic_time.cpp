#include "core/time/clinic_time.h"

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/time/clinic_time.h"

namespace oravela {

QDateTime clinicTimeOfInstant(const QDateTime& instant)
{
    if (!ProviderScope::hasCurrent())
        return instant.toLocalTime();
    return readProvider(clinicClockProvider).at(instant);
}

} // namespace oravela
