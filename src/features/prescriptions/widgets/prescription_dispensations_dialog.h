#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// "Dispensações": what outside pharmacies recorded of a prescription, in the service's order.
class PrescriptionDispensationsDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("prescriptionDispensations");

    PrescriptionDispensationsDialog(QWidget* context, const JsonList& dispensations);
};

QCoro::Task<> showPrescriptionDispensations(QWidget* context, JsonList dispensations);

} // namespace oravela
