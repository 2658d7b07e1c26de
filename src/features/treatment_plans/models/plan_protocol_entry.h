#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// One occurrence of a plan line placed in the weekly protocol. Every month has four weeks.
struct PlanProtocolEntry
{
    int itemLocalId = 0;
    int month = 1;
    // 1 to 4, within the month.
    int week = 1;
    // Never empty.
    std::optional<QString> note {};
    // This week's own materials (service lines with a procedure); none: the line's composition.
    std::optional<JsonList> supplies {};

    // (month − 1) × 4 + week.
    int absoluteWeek() const { return (month - 1) * 4 + week; }
    static PlanProtocolEntry at(int itemLocalId, int absoluteWeek);
};

} // namespace oravela
