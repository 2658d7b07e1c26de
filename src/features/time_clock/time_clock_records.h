#pragma once

// The time clock's shared vocabulary for other screens: punch types, sources and the work-session rule,
// the punch status readers with the worked time, and the one error text of time-clock calls.
#include "features/time_clock/models/time_clock_error_text.h"
#include "features/time_clock/models/time_clock_records.h"
#include "features/time_clock/models/time_clock_status.h"
