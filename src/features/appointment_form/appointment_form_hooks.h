#pragma once

#include "core/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// Who pays an appointment: an insurer and the patient's card of it; neither for "Particular".
struct AppointmentPayer
{
    std::optional<QString> insurerId;
    std::optional<QString> cardId;
};

// What the form gives the payer field, and how it tells the field that the patient changed.
struct AppointmentPayerInputs
{
    std::optional<QString> patientId;
    AppointmentPayer payer;
    std::function<void(AppointmentPayer payer)> changed;
};
struct AppointmentPayerControl
{
    QWidget* widget = nullptr;
    std::function<void(std::optional<QString> patientId)> setPatient;
};

// Screens of other modules the appointment form opens; the program fills them at start-up. An empty one
// hides its button.
struct AppointmentFormHooks
{
    // A professional's working hours (name, user id); finishes when that screen closes.
    std::function<QCoro::Task<>(QWidget* context, QString name, QString userId)> openProfessionalSchedule {};
    // The plan editor for a new plan of the patient ("Criar plano para este paciente"); answers the saved
    // plan's id, or none when nothing was saved.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context, QString patientId)> createTreatmentPlan {};
    // "Quem paga", under the activity; without it the form offers no payer and sends the one it was opened with.
    std::function<AppointmentPayerControl(AppointmentPayerInputs inputs)> payerField {};
    // The clinic's rooms list to manage them ("Gerenciar salas"); finishes when it closes.
    std::function<QCoro::Task<>(QWidget* context)> manageRooms {};
};

extern const Provider<AppointmentFormHooks> appointmentFormHooksProvider;

} // namespace oravela
