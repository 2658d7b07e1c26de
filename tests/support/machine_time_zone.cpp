/*
 * Sets the TZ variable and calls tzset() so that the C library reads it again, then undoes this on
 * destruction.
 */
#include "machine_time_zone.h"

#include <QtGlobal>

#include <ctime>

namespace oravela::tests {

MachineTimeZone::MachineTimeZone(const char* zone)
    : m_previous(qgetenv("TZ"))
    , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

MachineTimeZone::~MachineTimeZone()
{
    // A TZ that was unset is removed again, since an empty value is a setting of its own.
    if (m_hadPrevious)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace oravela::tests
