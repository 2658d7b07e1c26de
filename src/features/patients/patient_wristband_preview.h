#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The patient's wristband or label in the print preview, with the clinic's label templates; ends when the
// preview closes. An empty id opens nothing.
QCoro::Task<> showPatientWristbandPreview(QWidget* context, QString patientId, QString patientName);

} // namespace oravela
