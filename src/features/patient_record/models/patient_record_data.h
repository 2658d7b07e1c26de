#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

namespace oravela {

// One load of the record page: whom it shows, that person's history events and the field
// definitions the clinic added to its register.
struct PatientRecordData
{
    QJsonObject patient;
    JsonList timeline;
    JsonList customFields;
};

// The counts shown on the record's tabs, by count key.
using PatientRecordCounts = QHash<QString, qsizetype>;

// The status text of the record's badge: the stored status, else derived from the active flag.
QString patientRecordStatus(const QJsonObject& patient);
bool patientRecordIsActive(const QJsonObject& patient);

} // namespace oravela
