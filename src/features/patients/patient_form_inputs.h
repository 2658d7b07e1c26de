#pragma once

#include <QString>

#include <optional>

namespace oravela {

// What the patient form is opened with.
struct PatientFormInputs
{
    // The patient to edit; none for a new one.
    std::optional<QString> patientId;
    // A new patient's name and phone as the caller knows them (a conversation's contact).
    QString initialName;
    QString initialPhone;
    // No "Agendar consulta" offer after creating the patient.
    bool skipScheduleOffer = false;
    // Inside a dialog: leaving answers the saved id instead of moving to another page.
    bool dialogMode = false;
};

} // namespace oravela
