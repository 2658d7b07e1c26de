#pragma once

#include <QJsonObject>

namespace oravela::dev {

// The panel's record of a call for an appointment (its patient, room and professional filled in).
QJsonObject panelCallOf(const QJsonObject& appointment);
// A change into "waiting" (the kiosk's check-in) starts the waiting time, unless it was already waiting.
void stampArrival(QJsonObject& changes, const QJsonObject& before);

} // namespace oravela::dev
