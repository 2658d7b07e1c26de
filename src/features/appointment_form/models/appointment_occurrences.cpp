/*
 * Turns the repetition settings into a list of start times. A list the user has edited wins over
 * the settings; otherwise custom intervals in weeks, months or years are stepped here, and the
 * rest goes to the shared recurrence helper. Removing an occurrence works on that same list and
 * adds one at its end, so the count holds.
 */
#include "features/appointment_form/models/appointment_occurrences.h"

#include "domain/appointments/appointment_recurrence.h"

#include <QString>

#include <algorithm>

namespace oravela {

namespace {

constexpr int occurrencesMaxCount = 60;

struct OccurrenceStep
{
    QString kind;
    // Multiplies the occurrence index: every 2 weeks is "weekly" with 2, giving offsets of 0, 2
    // and 4 weeks.
    int perStep = 1;
    int intervalDays = 1;
};

// A custom unit maps onto the agenda's own kinds, so a day past a month's end carries the same way everywhere.
std::optional<OccurrenceStep> customOccurrenceStep(const AppointmentFormValues& values)
{
    if (values.recurrence != u"custom" || values.customIntervalUnit == u"day")
        return std::nullopt;
    const int n = std::clamp(values.recurrenceIntervalDays, 1, 365);
    if (values.customIntervalUnit == u"week")
        return OccurrenceStep { QStringLiteral("weekly"), n };
    if (values.customIntervalUnit == u"month")
        return OccurrenceStep { QStringLiteral("monthly"), n };
    if (values.customIntervalUnit == u"year")
        return OccurrenceStep { QStringLiteral("annual"), n };
    // Reached only by an unlisted unit, which is then stepped in days.
    return OccurrenceStep { QStringLiteral("custom"), 1, n };
}

QDateTime occurrenceStart(const AppointmentFormValues& values)
{
    return QDateTime(values.date, QTime(values.time.hour(), values.time.minute()));
}

} // namespace

QList<QDateTime> appointmentOccurrences(const AppointmentFormValues& values)
{
    if (values.customOccurrences)
        return *values.customOccurrences;
    const QDateTime start = occurrenceStart(values);
    const std::optional<OccurrenceStep> step = customOccurrenceStep(values);
    if (!step)
        return recurrenceOccurrences(values.recurrence, values.recurrenceCount, start, values.recurrenceIntervalDays,
            values.recurrenceTargetWeekday);
    const int count = std::clamp(values.recurrenceCount, 1, occurrencesMaxCount);
    QList<QDateTime> dates;
    for (int i = 0; i < count; ++i) {
        // Counted from the first start, not the previous date, so a weekday shift never adds up
        // along the series.
        const QDateTime date = recurrenceOffset(step->kind, i * step->perStep, start, step->intervalDays);
        // The first occurrence keeps the chosen day even when a target weekday is set.
        dates.append(i == 0 ? date : snapToWeekday(date, values.recurrenceTargetWeekday));
    }
    return dates;
}

QDateTime appointmentNextOccurrence(const AppointmentFormValues& values, const QDateTime& last)
{
    if (const std::optional<OccurrenceStep> step = customOccurrenceStep(values))
        return recurrenceOffset(step->kind, step->perStep, last, step->intervalDays);
    return recurrenceOffset(values.recurrence, 1, last, values.recurrenceIntervalDays);
}

std::optional<QList<QDateTime>> appointmentOccurrencesWithout(const AppointmentFormValues& values, int index)
{
    QList<QDateTime> dates = appointmentOccurrences(values);
    // The only occurrence left cannot be removed.
    if (dates.size() <= 1 || index < 0 || index >= dates.size())
        return std::nullopt;
    dates.removeAt(index);
    // Weekly starts on days 1, 8, 15 and 22 without index 1 become 1, 15, 22 and 29.
    dates.append(snapToWeekday(appointmentNextOccurrence(values, dates.constLast()), values.recurrenceTargetWeekday));
    return dates;
}

} // namespace oravela
