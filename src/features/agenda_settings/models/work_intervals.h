#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/weekday_intervals.h"

namespace oravela::work_intervals {

// Monday first, Sunday last; keys are the service's weekday numbers as text ("1" … "6", "0").
QList<WeekdayIntervals::Day> days();
// The service's records as intervals. A record without a weekday, or whose times are not times of day,
// is left out: shown under a guessed day, a change of that day would delete it.
QList<WeekInterval> fromRecords(const JsonList& records);

} // namespace oravela::work_intervals
