#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/appointment_series.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// Who and where every session of a plan week is booked for.
struct PlanWeekBooking
{
    QString patientId {};
    QString professionalName {};
    std::optional<qint64> professionalUserId {};
    std::optional<QString> room {};

    bool operator==(const PlanWeekBooking&) const = default;
};

// One appointment body per session of a week of a plan's schedule proposal, back to back from `start`
// (clinic wall-clock); the sessions of a week of several share `groupId`. A plan week repeats nothing:
// no series keys.
JsonList planWeekBodies(const QJsonObject& week, const QString& groupId, const PlanWeekBooking& booking,
    const QDateTime& start, const ClinicClock& clock);
// The week as one visit, its group id drawn once for every attempt.
AppointmentSeries planWeekSeries(
    const QJsonObject& week, const PlanWeekBooking& booking, const QDateTime& start, const ClinicClock& clock);

} // namespace oravela
