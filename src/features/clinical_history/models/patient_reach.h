#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// How a record can reach the patient. A "whatsapp" that is blank counts as missing, so the phone is used.
struct PatientReach
{
    QString phone;
    QString email;

    bool hasPhone() const { return !phone.isEmpty(); }
    bool hasEmail() const { return !email.isEmpty(); }
};

PatientReach patientReach(const QJsonObject& patient);

} // namespace oravela
