#pragma once

#include "features/appointment_form/models/appointment_form_values.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace oravela {

// Clinic wall-clock starts of every occurrence (one for a single appointment): the user's own list once
// one occurrence was moved, else the repetition settings.
QList<QDateTime> appointmentOccurrences(const AppointmentFormValues& values);
// One repetition step after `last`, not moved to the target weekday.
QDateTime appointmentNextOccurrence(const AppointmentFormValues& values, const QDateTime& last);
// The list without occurrence `index` and with one more step at its end; none when nothing may go.
std::optional<QList<QDateTime>> appointmentOccurrencesWithout(const AppointmentFormValues& values, int index);

} // namespace oravela
