#pragma once

#include "features/medical_records/models/patient_alerts.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// The four sources of the patient's alerts; each failure is an empty source, so this never fails.
QCoro::Task<PatientAlerts> loadPatientAlerts(QString patientId);
// The number the record's bell shows; 0 when anything failed.
QCoro::Task<int> loadPatientAlertCount(QString patientId);

} // namespace oravela
