/*
 * Derives a patient's active state and status text from the patient's JSON.
 */
#include "features/patient_record/models/patient_record_data.h"

namespace oravela {

// A missing or non-boolean flag counts as active, so only an explicit false gives "Inativo".
bool patientRecordIsActive(const QJsonObject& patient) { return patient.value(u"is_active").toBool(true); }

QString patientRecordStatus(const QJsonObject& patient)
{
    const QString status = patient.value(u"status").toString();
    if (!status.isEmpty())
        return status;
    return patientRecordIsActive(patient) ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
}

} // namespace oravela
