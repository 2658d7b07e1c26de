#pragma once

#include "core/json/json_read.h"
#include "domain/appointments/appointment_series.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// What the duration rule falls back on when a service has no minutes of its own.
struct AppointmentSeriesCatalog
{
    JsonList procedures {};
    int intervalMinutes = 30;
};

// The catalogue minutes of an activity; the slot interval for a blank or unknown label.
int durationForServiceLabel(const QString& label, const AppointmentSeriesCatalog& catalog);

// The form's booking (several services, several dates) as visits: one appointment per service and date,
// sharing a series id and, per date, a visit id. The ids are drawn once, so the series can be sent again
// after a failure. Throws PlainFailure for a payload without a readable start or with an unreadable date.
AppointmentSeries bookingSeries(QJsonObject payload, const AppointmentSeriesCatalog& catalog);
// A freed slot booked for a patient of the waiting list: the first appointment answers their request.
AppointmentSeries waitingListSeries(
    QJsonObject payload, const QString& requestId, const AppointmentSeriesCatalog& catalog);
// The activities added to a stored visit while it was edited (the form's "additional_appointments"): each
// points at that visit. Throws PlainFailure when the payload names no visit.
AppointmentSeries additionalServicesSeries(QJsonObject payload, const AppointmentSeriesCatalog& catalog);

} // namespace oravela
