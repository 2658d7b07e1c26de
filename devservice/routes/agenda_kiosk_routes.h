#pragma once

#include <QJsonObject>

namespace oravela::dev {

// The panel's record of a call for an appointment (its patient, room and professional filled in).
QJsonObject panelCallOf(const QJsonObject& appointment, const QString& calledAt);
// A change into "waiting" (the kiosk's check-in) starts the waiting time, unless it was already waiting.
void stampArrival(QJsonObject& changes, const QJsonObject& before, const QString& now);

} // namespace oravela::dev
