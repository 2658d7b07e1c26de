#pragma once

#include "features/appointment_form/models/appointment_form_values.h"
#include "features/appointment_form/models/appointment_occurrences.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

class ClinicClock;

// "Escolha ... do agendamento" naming the missing professional and/or activity; none when both are set.
std::optional<QString> appointmentMissingFieldsMessage(const QString& professionalName, const QString& service);

// Room minutes of the main activity: the typed minutes, else the activity's.
int appointmentEffectiveDuration(const AppointmentFormValues& values);
// The error of the room-duration field, none when it is acceptable.
std::optional<QString> appointmentDurationError(const AppointmentFormValues& values);

// Start of the appointment in clinic wall-clock time.
QDateTime appointmentStart(const AppointmentFormValues& values);

// Amount text of the form in whole cents (halves away from zero); blank or unreadable is 0.
qint64 appointmentMoneyCents(const QString& text);

// The map the form closes with. `confirmedWarnings` are the availability messages the user chose to book over.
QJsonObject buildAppointmentPayload(
    const AppointmentFormValues& values, const ClinicClock& clock, const QStringList& confirmedWarnings = {});

} // namespace oravela
