#pragma once

#include "core/state/provider.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// Screens of other modules the appointment form opens; the program fills them at start-up. An empty one
// hides its button.
struct AppointmentFormHooks
{
    // A professional's working hours (name, user id); finishes when that screen closes.
    std::function<QCoro::Task<>(QWidget* context, QString name, QString userId)> openProfessionalSchedule {};
};

extern const Provider<AppointmentFormHooks> appointmentFormHooksProvider;

} // namespace oravela
