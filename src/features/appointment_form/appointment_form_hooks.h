#pragma once

#include "core/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// Screens of other modules the appointment form opens; the program fills them at start-up. An empty one
// hides its button.
struct AppointmentFormHooks
{
    // A professional's working hours (name, user id); finishes when that screen closes.
    std::function<QCoro::Task<>(QWidget* context, QString name, QString userId)> openProfessionalSchedule {};
    // The plan editor for a new plan of the patient ("Criar plano para este paciente"); answers the saved
    // plan's id, or none when nothing was saved.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context, QString patientId)> createTreatmentPlan {};
};

extern const Provider<AppointmentFormHooks> appointmentFormHooksProvider;

} // namespace oravela
