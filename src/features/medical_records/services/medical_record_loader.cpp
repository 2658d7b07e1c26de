#include "features/medical_records/services/medical_record_loader.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/medical_records/models/open_appointment.h"

namespace oravela {

QCoro::Task<JsonList> listOrEmpty(QCoro::Task<JsonList> task)
{
    JsonList list;
    try {
        list = co_await std::move(task);
    } catch (...) {
        list.clear();
    }
    co_return list;
}

QCoro::Task<MedicalRecordSources> loadMedicalRecordSources(QString patientId)
{
    DocumentFilters documents;
    documents.patientId = patientId;
    auto patientTask = readProvider(patientApiProvider).getPatient(patientId);
    auto recordsTask = readProvider(medicalRecordApiProvider).getMedicalRecords(patientId);
    auto documentsTask = listOrEmpty(readProvider(documentApiProvider).getDocuments(documents));
    auto prescriptionsTask = listOrEmpty(readProvider(prescriptionApiProvider).getPrescriptions(patientId));
    auto formsTask = listOrEmpty(readProvider(patientRecordApiProvider).getPatientFormularios(patientId));
    MedicalRecordSources sources;
    std::exception_ptr failure;
    try {
        sources.patient = co_await std::move(patientTask);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        sources.records = co_await std::move(recordsTask);
    } catch (...) {
        if (failureStatus(std::current_exception()) != 403 && !failure)
            failure = std::current_exception();
    }
    sources.documents = co_await std::move(documentsTask);
    sources.prescriptions = co_await std::move(prescriptionsTask);
    sources.formularios = co_await std::move(formsTask);
    if (failure)
        std::rethrow_exception(failure);
    co_return sources;
}

QCoro::Task<std::optional<QJsonObject>> loadOpenAppointment(QString patientId)
{
    auto task = readProvider(patientRecordApiProvider).getPatientAppointments(patientId);
    const JsonList appointments = co_await std::move(task);
    co_return openAppointmentToday(appointments, readProvider(clinicClockProvider));
}

} // namespace oravela
