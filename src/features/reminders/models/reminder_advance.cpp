/*
 * Converts between stored reminder options and the choices of a form, and adds holidays to a
 * clinic's list. Nothing is changed in place: each function returns a new value, and an empty
 * optional means the input was refused.
 */
#include "features/reminders/models/reminder_advance.h"

#include <algorithm>

namespace oravela {

ReminderAdvanceChoice ReminderAdvanceChoice::from(const ReminderAdvanceOptions& options)
{
    return { options.skipWeekend, options.weekendAlsoEve, options.nationalHolidays || options.clinicHolidays,
        options.nationalHolidays, options.clinicHolidays };
}

std::optional<ReminderAdvanceOptions> ReminderAdvanceChoice::applied() const
{
    // Holidays switched on with neither kind chosen is no complete answer, so nothing is returned.
    if (holidays && !national && !clinic)
        return std::nullopt;
    // A choice counts only under its parent: with `weekend` off, a ticked `eve` is returned as
    // false.
    return ReminderAdvanceOptions { weekend, weekend && eve, holidays && national, holidays && clinic };
}

std::optional<JsonList> withClinicHoliday(const JsonList& holidays, const QDate& date, const QString& name)
{
    const QString day = date.toString(Qt::ISODate);
    // Allows one holiday per date, whatever its name.
    const bool taken = std::any_of(holidays.begin(), holidays.end(),
        [&day](const QJsonObject& holiday) { return holiday.value(u"date").toString() == day; });
    if (taken)
        return std::nullopt;
    JsonList updated = holidays;
    updated.append(QJsonObject { { "date", day }, { "name", name.trimmed() } });
    // ISO dates sort as text in calendar order, so 2025-02-01 comes before 2025-11-01.
    std::stable_sort(updated.begin(), updated.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"date").toString() < b.value(u"date").toString();
    });
    return updated;
}

} // namespace oravela
