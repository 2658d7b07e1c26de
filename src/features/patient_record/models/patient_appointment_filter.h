#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

#include <QString>

#include <optional>

namespace oravela {

// The appointments tab's search text and status (none: every status).
struct PatientAppointmentFilter
{
    QString search;
    std::optional<QString> status {};

    bool isActive() const { return !search.isEmpty() || status.has_value(); }
};

// The appointments that pass the filter, latest start first; undated ones last.
JsonList filterPatientAppointments(const JsonList& appointments, const PatientAppointmentFilter& filter);
// The agenda's statuses as chip options, "Todos status" first.
QList<AppSelectOption> patientAppointmentStatusOptions();
// The long label of an appointment status; the raw text for an unknown one.
QString patientAppointmentStatusLabel(const QString& status);
// One line under an appointment's service; `person` marks the professional's.
struct PatientAppointmentLine
{
    QString text;
    bool person = false;
};
// The lines under an appointment's service, those it has: its start on the clinic clock, the professional and
// the room.
QList<PatientAppointmentLine> patientAppointmentLines(const QJsonObject& appointment);
// Those lines as one, joined by " · ".
QString patientAppointmentDetails(const QJsonObject& appointment);

} // namespace oravela
