/*
 * Turns a week counted from the plan's start into a month and week; 0 or less becomes week 1.
 */
#include "features/treatment_plans/models/plan_protocol_entry.h"

#include <algorithm>

namespace oravela {

PlanProtocolEntry PlanProtocolEntry::at(int itemLocalId, int absoluteWeek)
{
    // Counting from 0 keeps the fourth week in its month: week 8 gives index 7, so month 2, week
    // 4.
    const int index = std::max(absoluteWeek, 1) - 1;
    return PlanProtocolEntry { .itemLocalId = itemLocalId, .month = index / 4 + 1, .week = index % 4 + 1 };
}

} // namespace oravela
