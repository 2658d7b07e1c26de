#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

class ClinicClock;

// A kiosk device as the settings page lists it: `id`, `name`, `token`, `unit` (a map, or null for every
// unit) and `last_used_at`.

// The unit's name and the last use on the clinic's clock ("Nunca usado" without one), joined by " · ".
QString timeClockKioskSubtitle(const QJsonObject& kiosk, const ClinicClock& clock);
// The public kiosk page of the device below `webOrigin`, its token written as a query value.
QString timeClockKioskUrl(const QString& webOrigin, const QJsonObject& kiosk);

} // namespace oravela
