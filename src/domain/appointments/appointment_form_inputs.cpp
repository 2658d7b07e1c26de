/*
 * Gathers the catalogues an appointment form needs from the agenda's reference data, either handed
 * in or loaded on the spot. Both coroutines end in appointmentFormInputsFrom, so a new catalogue
 * needs copying in one place only.
 */
#include "domain/appointments/appointment_form_inputs.h"

#include "domain/appointments/agenda_reference_data.h"
#include "domain/appointments/appointment_choices.h"

#include <utility>

namespace oravela {

// The initial values, the appointment and the duration keep their defaults here and are left for
// the caller to fill.
AppointmentFormInputs appointmentFormInputsFrom(const AgendaReferenceData& data, const JsonList& appointments)
{
    AppointmentFormInputs inputs;
    inputs.members = data.members;
    inputs.procedures = data.procedures;
    inputs.roomObjects = data.rooms;
    inputs.rooms = agendaRoomChoices(data.rooms, appointments, data.inactiveRoomNames);
    inputs.procedureCategories = data.procedureCategories;
    inputs.extraProfessionalNames = data.agendaProfessionalNames;
    inputs.defaultRoomByProfessional = data.defaultRoomByProfessional;
    inputs.unavailableProfessionals = data.unavailableProfessionals;
    return inputs;
}

// The arguments are taken by value because the coroutine may resume after the caller's own objects
// are gone.
QCoro::Task<AppointmentFormInputs> appointmentFormInputsFor(AgendaReferenceData data, JsonList appointments)
{
    // One empty list is enough to replace the whole data set, not just the missing part.
    if (data.members.isEmpty() || data.procedures.isEmpty()) {
        auto task = loadAgendaReferenceData();
        AgendaReferenceData loaded = co_await std::move(task);
        data = std::move(loaded);
    }
    co_return appointmentFormInputsFrom(data, appointments);
}

QCoro::Task<AppointmentFormInputs> loadAppointmentFormInputs()
{
    auto task = loadAgendaReferenceData();
    const AgendaReferenceData data = co_await std::move(task);
    co_return appointmentFormInputsFrom(data);
}

} // namespace oravela
