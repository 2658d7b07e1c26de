#include "features/appointment_form/plan/schedule_plan_visit.h"

#include "core/time/time_of_day.h"

namespace oravela {

std::optional<QDateTime> SchedulePlanVisit::start() const
{
    // The same reading as the time field's check: a part-typed minute ("07:5") is no time yet.
    const std::optional<QTime> time = parseTimeOfDay(timeText);
    if (!time || !chosenDate.isValid())
        return std::nullopt;
    return QDateTime(chosenDate, *time);
}

} // namespace oravela
