#pragma once

#include "core/state/provider.h"

namespace oravela {

// Whether moving effects (pulses, flashes) should hold still. Linux desktops give no such setting, so it
// stays off unless set (tests set it).
class MotionPreference
{
public:
    bool reduced = false;
};

extern const Provider<MotionPreference> motionPreferenceProvider;

// The scope's preference; false without a provider scope.
bool motionReduced();

} // namespace oravela
