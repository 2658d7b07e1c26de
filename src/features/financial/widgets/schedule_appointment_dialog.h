#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "features/financial/models/financial_schedule_rules.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The "Agendamento" dialog of a row's attendance: its day, time and status, and the way to it (the day in
// the agenda, or the procedure in the patient's record once done).
class ScheduleAppointmentDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("schedule_appointment");

    ScheduleAppointmentDialog(QWidget* context, const ScheduleAppointmentSheet& sheet);
};

// Shows the dialog; the address to go to when the user chose to open it, none when closed.
QCoro::Task<std::optional<QString>> showScheduleAppointmentDialog(QWidget* context, ScheduleAppointmentSheet sheet);

} // namespace oravela
