/*
 * Turns the agenda's reference data into the form's inputs, either from data already at hand or
 * after loading it.
 */
#include "features/appointment_form/models/appointment_form_inputs.h"

#include "features/agenda/models/agenda_filter_options.h"
#include "features/agenda/services/agenda_reference_data.h"

namespace oravela {

AppointmentFormInputs appointmentFormInputsFrom(const AgendaReferenceData& data)
{
    // Only the catalogues are filled. The initial values and the appointment stay empty and the
    // default duration stays 30, so a caller that wants others sets them on the result.
    AppointmentFormInputs inputs;
    inputs.members = data.members;
    inputs.procedures = data.procedures;
    inputs.roomObjects = data.rooms;
    inputs.rooms = agendaRoomChoices(data.rooms, {}, data.inactiveRoomNames);
    inputs.procedureCategories = data.procedureCategories;
    inputs.extraProfessionalNames = data.agendaProfessionalNames;
    inputs.defaultRoomByProfessional = data.defaultRoomByProfessional;
    inputs.unavailableProfessionals = data.unavailableProfessionals;
    return inputs;
}

QCoro::Task<AppointmentFormInputs> loadAppointmentFormInputs()
{
    auto task = loadAgendaReferenceData();
    const AgendaReferenceData data = co_await std::move(task);
    co_return appointmentFormInputsFrom(data);
}

} // namespace oravela
