#pragma once

// Where punches were made: the coordinates reader, the verdict badge, the "Local da batida" dialog and the
// map of one point with its radius.
#include "features/time_clock/models/time_clock_coordinates.h"
#include "features/time_clock/widgets/punch_location_dialog.h"
#include "features/time_clock/widgets/time_clock_badges.h"
#include "features/time_clock/widgets/time_clock_location_map.h"
