#pragma once

#include "domain/appointments/availability.h"

#include <QJsonObject>
#include <QString>

#include <exception>

namespace oravela {

class ClinicClock;

// The agenda check's answer: "available" must be a boolean, else nothing is known; when false, the
// entries of "conflicts" and then of "block_conflicts" take the slot (a false with none listed still does).
AvailabilityVerdict readAgendaCheckAnswer(const QJsonObject& reply);
// The booking validation's answer: it must carry its "conflicts" list, and an "available": false with
// nothing to say why is no answer either. Conflicts and warnings make issues; none of either is free.
AvailabilityVerdict readBookingValidationAnswer(
    const QJsonObject& answer, const ClinicClock& clock, const JsonList& members = {});
// A request that gave no answer to read: no reply, a 5xx, a refusal or a body of the wrong shape.
AvailabilityVerdict failedCheckVerdict(AvailabilityTransport transport, std::exception_ptr error);

// "Conflito: <paciente> (HH:mm–HH:mm) — <profissional> · <sala>".
QString bookingConflictLine(const QJsonObject& conflict, const ClinicClock& clock, const JsonList& members = {});

} // namespace oravela
