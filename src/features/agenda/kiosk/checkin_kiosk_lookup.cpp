/*
 * Starts three requests, awaits them in turn and passes their lists to the kiosk's matching rules,
 * which pick at most one appointment.
 */
#include "features/agenda/kiosk/checkin_kiosk_lookup.h"

#include "core/api/appointment/appointment_api.h"
#include "core/api/patient/patient_api.h"
#include "core/state/provider_scope.h"

#include <exception>

namespace oravela {

QCoro::Task<std::optional<CheckinKioskMatch>> lookUpCheckinKiosk(QDate day, QString digits)
{
    const AppointmentApi& appointments = readProvider(appointmentApiProvider);
    const PatientApi& patients = readProvider(patientApiProvider);
    QCoro::Task<JsonList> dayTask = appointments.getAppointments(day, QStringLiteral("day"));
    QCoro::Task<JsonList> bareTask = patients.getPatients(digits);
    QCoro::Task<JsonList> maskedTask = patients.getPatients(checkinKioskMasked(digits));
    // Each is awaited to its end even after another failed, so none is left running unawaited.
    std::exception_ptr failure;
    // Slots follow the order of the tasks: 0 holds the day's appointments, 1 and 2 the two patient
    // searches.
    JsonList lists[3];
    QCoro::Task<JsonList>* tasks[3] = { &dayTask, &bareTask, &maskedTask };
    for (int i = 0; i < 3; ++i) {
        try {
            JsonList list = co_await std::move(*tasks[i]);
            lists[i] = std::move(list);
        } catch (...) {
            // The first failure in task order is the one reported.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    // Reached only with all three lists in hand, so a failed search is never taken for a patient
    // without an appointment.
    co_return checkinKioskMatch(lists[0], checkinKioskCandidates({ lists[1], lists[2] }, digits));
}

} // namespace oravela
