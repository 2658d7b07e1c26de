#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// "Horários — " and the name: one professional's weekly hours, each change sent at once. Finishes when the
// dialog closes, so the caller can check the slot it offered again.
QCoro::Task<> showProfessionalScheduleDialog(QWidget* context, QString professionalName, QString professionalUserId);

} // namespace oravela
