#pragma once

#include "features/agenda/models/appointment_alerts.h"

class QWidget;

namespace oravela {

// Explains each alert of an appointment; returns nothing.
void showAppointmentAlertsDialog(QWidget* context, const AppointmentAlerts& alerts, const QString& patientName);

} // namespace oravela
