#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// What the detail hands the materials editor for one appointment, read from its execution composition.
struct AppointmentCompositionView
{
    // The appointment's supplies as the service holds them, in order.
    JsonList current;
    // The activity's registration: the supplies not added for this appointment, at their registered quantity.
    JsonList registered;
    bool editable = false;
    QString note;
    QString title;
};

// `mayUpdateAgenda`: the user's permission list holds "agenda.update".
AppointmentCompositionView appointmentCompositionView(
    const QJsonObject& appointment, const QJsonObject& reply, bool mayUpdateAgenda);

} // namespace oravela
