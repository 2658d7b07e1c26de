#pragma once

#include "features/agenda/kiosk/checkin_kiosk_rules.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// Finds the appointment of `day` for the patient whose CPF is `digits`: the day's appointments and both
// patient searches (bare and masked) run at once; any failure is thrown once all three have answered.
QCoro::Task<std::optional<CheckinKioskMatch>> lookUpCheckinKiosk(QDate day, QString digits);

} // namespace oravela
