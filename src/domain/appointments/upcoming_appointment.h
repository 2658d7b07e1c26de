#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QString>

namespace oravela {

// Whether a patient still has a live appointment (scheduled, confirmed, waiting or in progress) starting
// strictly after `after`, compared as instants whatever zone the texts carry. `ignoreId` leaves out the
// appointment being finished, which may still be "in_progress" in the list. Used by the offer to book a
// return after a visit and by the clinical note's return reminder, so both count a booking the same way.
bool hasUpcomingAppointment(const JsonList& appointments, const QDateTime& after, const QString& ignoreId = {});

} // namespace oravela
