#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <QStringList>

namespace oravela {

enum class AppointmentAlertIcon { banknotes, boat, pen, clipboard, microscope, flag, calendarCheck };

struct AppointmentAlertItem
{
    QString title;
    QString detail;
    AppointmentAlertIcon icon;
};

// What reception should notice when the patient arrives, read from the appointment's flags.
struct AppointmentAlerts
{
    bool overdueInstalment = false;
    bool pendingSignature = false;
    bool lastPlanSession = false;
    QStringList adriftServices;
    bool pendingForm = false;
    bool partialExam = false;
    JsonList finalStretch;

    static AppointmentAlerts fromAppointment(const QJsonObject& appointment);
    bool adrift() const { return !adriftServices.isEmpty(); }
    bool isEmpty() const;
    QList<AppointmentAlertItem> items() const;
    QString tooltip() const;
};

// The alert mark's opacity at a point of its 1800 ms round trip (0 to 1): down to 0.35 and back, each way
// eased in and out on its own.
double alertPulseOpacity(double roundTrip);

} // namespace oravela
