#pragma once

#include "core/json/json_read.h"

#include <QDate>

#include <optional>

namespace oravela {

// The four weekend and holiday choices of a rule with a send time.
struct ReminderAdvanceOptions
{
    bool skipWeekend = false;
    bool weekendAlsoEve = false;
    bool nationalHolidays = false;
    bool clinicHolidays = false;

    bool operator==(const ReminderAdvanceOptions&) const = default;
};

// What the anticipation dialog shows: the holidays switch stands for either kind of holiday.
struct ReminderAdvanceChoice
{
    bool weekend = false;
    bool eve = false;
    bool holidays = false;
    bool national = false;
    bool clinic = false;

    static ReminderAdvanceChoice from(const ReminderAdvanceOptions& options);
    // The options to apply, or nothing while the holidays switch is on without a kind chosen.
    std::optional<ReminderAdvanceOptions> applied() const;
};

// The list with the holiday added and sorted by date, or nothing when that date is already listed.
std::optional<JsonList> withClinicHoliday(const JsonList& holidays, const QDate& date, const QString& name);

} // namespace oravela
