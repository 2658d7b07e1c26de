#include "features/appointment_form/plan/schedule_plan_visit.h"

namespace oravela {

std::optional<QDateTime> SchedulePlanVisit::start() const
{
    const std::optional<QTime> time = schedulePlanTime(timeText);
    if (!time || !chosenDate.isValid())
        return std::nullopt;
    return QDateTime(chosenDate, *time);
}

} // namespace oravela
