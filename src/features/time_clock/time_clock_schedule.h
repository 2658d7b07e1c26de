#pragma once

// The weekly schedule's shape (segments, day outlines, weekday keys) and the journey summary formats.
#include "features/time_clock/models/jornada_schedule_shape.h"
#include "features/time_clock/models/jornada_summary_format.h"
