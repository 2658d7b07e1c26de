/*
 * Reads what a patient's record page needs from the API providers, as coroutines that return plain
 * values. The main load starts five requests, then awaits them one by one, sending the three lists
 * the page can do without through a helper that turns a failure into an empty list. Today's
 * appointment is read by its own call, so its failure does not touch the main load.
 */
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
    // The local list carries the result out of the try block: a failed await clears it and both
    // paths end at the same co_return.
    try {
        auto awaitedList = co_await std::move(task);
        list = std::move(awaitedList);
    } catch (...) {
        list.clear();
    }
    co_return list;
}

QCoro::Task<MedicalRecordSources> loadMedicalRecordSources(QString patientId)
{
    DocumentFilters documents;
    documents.patientId = patientId;
    // All five tasks are created before the first co_await, so the requests overlap instead of
    // queueing behind each other.
    auto patientTask = readProvider(patientApiProvider).getPatient(patientId);
    auto recordsTask = readProvider(medicalRecordApiProvider).getMedicalRecords(patientId);
    auto documentsTask = listOrEmpty(readProvider(documentApiProvider).getDocuments(documents));
    auto prescriptionsTask = listOrEmpty(readProvider(prescriptionApiProvider).getPrescriptions(patientId));
    auto formsTask = listOrEmpty(readProvider(patientRecordApiProvider).getPatientFormularios(patientId));
    MedicalRecordSources sources;
    // A failure is kept here and thrown only after every task has been awaited, so no request is
    // left running behind a load that has already ended.
    std::exception_ptr failure;
    try {
        auto awaitedPatient = co_await std::move(patientTask);
        sources.patient = std::move(awaitedPatient);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedRecords = co_await std::move(recordsTask);
        sources.records = std::move(awaitedRecords);
    } catch (...) {
        // The patient's failure wins: if the patient gives 404 and the records 500, the caller
        // gets the 404. A 403 here stores nothing and leaves the records empty.
        if (failureStatus(std::current_exception()) != 403 && !failure)
            failure = std::current_exception();
    }
    auto awaitedDocuments = co_await std::move(documentsTask);
    sources.documents = std::move(awaitedDocuments);
    auto awaitedPrescriptions = co_await std::move(prescriptionsTask);
    sources.prescriptions = std::move(awaitedPrescriptions);
    auto awaitedFormularios = co_await std::move(formsTask);
    sources.formularios = std::move(awaitedFormularios);
    if (failure)
        std::rethrow_exception(failure);
    co_return sources;
}

QCoro::Task<std::optional<QJsonObject>> loadOpenAppointment(QString patientId)
{
    // Nothing is caught here: a failed request reaches whoever awaits this task.
    auto task = readProvider(patientRecordApiProvider).getPatientAppointments(patientId);
    const JsonList appointments = co_await std::move(task);
    co_return openAppointmentToday(appointments, readProvider(clinicClockProvider));
}

} // namespace oravela
