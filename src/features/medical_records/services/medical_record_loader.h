#pragma once

#include "features/medical_records/medical_record_state.h"

#include <QDate>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class ClinicClock;

// A source the page can do without: its failure is an empty list.
QCoro::Task<JsonList> listOrEmpty(QCoro::Task<JsonList> task);

// The patient and the four sources of the record, asked at once. Only the patient and the records fail
// the load; a refusal (403) of the records is an empty history, and a failed document, prescription or
// form list is an empty list.
QCoro::Task<MedicalRecordSources> loadMedicalRecordSources(QString patientId);

// The patient's appointment in progress today on the clinic's clock, or none.
QCoro::Task<std::optional<QJsonObject>> loadOpenAppointment(QString patientId);

} // namespace oravela
