#pragma once

// The managers' pieces other features embed: the journey tab of a profile and the member's schedule editor.
#include "features/time_clock/widgets/jornada_schedule_editor.h"
#include "features/time_clock/widgets/jornada_tab.h"
