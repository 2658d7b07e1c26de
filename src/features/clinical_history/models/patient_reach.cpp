#include "features/clinical_history/models/patient_reach.h"

#include "core/json/json_read.h"

namespace oravela {

PatientReach patientReach(const QJsonObject& patient)
{
    // A "whatsapp" the patient left blank means no WhatsApp; only a record without one falls back to the phone.
    const QJsonValue whatsapp = patient.value(u"whatsapp");
    const bool missing = whatsapp.isUndefined() || whatsapp.isNull();
    const QString phone = missing ? readText(patient, u"phone") : readText(patient, u"whatsapp");
    return { phone.trimmed(), readText(patient, u"email").trimmed() };
}

} // namespace oravela
