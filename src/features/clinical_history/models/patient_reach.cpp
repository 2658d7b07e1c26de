#include "features/clinical_history/models/patient_reach.h"

#include "core/json/json_read.h"

namespace oravela {

PatientReach patientReach(const QJsonObject& patient)
{
    const QString whatsapp = readText(patient, u"whatsapp").trimmed();
    return { whatsapp.isEmpty() ? readText(patient, u"phone").trimmed() : whatsapp,
        readText(patient, u"email").trimmed() };
}

} // namespace oravela
