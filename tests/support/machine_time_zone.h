#pragma once

#include <QByteArray>

namespace oravela::tests {

// Puts the process in another time zone (an IANA name) for as long as it lives, as if the computer were
// set to it: local times read and made meanwhile are that zone's.
class MachineTimeZone
{
public:
    explicit MachineTimeZone(const char* zone);
    ~MachineTimeZone();
    MachineTimeZone(const MachineTimeZone&) = delete;
    MachineTimeZone& operator=(const MachineTimeZone&) = delete;

private:
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace oravela::tests
