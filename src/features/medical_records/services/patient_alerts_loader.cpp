#include "features/medical_records/services/patient_alerts_loader.h"

#include "core/api/financial/financial_api.h"
#include "core/api/patient_file/patient_file_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"

namespace oravela {

namespace {

QCoro::Task<JsonList> alertSourceOrEmpty(QCoro::Task<JsonList> task)
{
    JsonList list;
    try {
        list = co_await std::move(task);
    } catch (...) {
        list.clear();
    }
    co_return list;
}

QCoro::Task<JsonList> loadPartialExams(QString patientId)
{
    QJsonObject reply;
    try {
        auto exams = readProvider(patientFileApiProvider).getPatientExams(patientId);
        reply = co_await std::move(exams);
    } catch (...) {
        reply = {};
    }
    co_return partialExamRequests(reply);
}

} // namespace

QCoro::Task<PatientAlerts> loadPatientAlerts(QString patientId)
{
    FinancialEntryFilter income;
    income.patientId = patientId;
    income.type = QStringLiteral("income");
    auto entriesTask = alertSourceOrEmpty(readProvider(financialApiProvider).getFinancialEntries(income));
    auto alertsTask = alertSourceOrEmpty(readProvider(financialApiProvider).getFinancialAlerts(patientId));
    auto formsTask = alertSourceOrEmpty(readProvider(patientRecordApiProvider).getPatientFormularios(patientId));
    const JsonList entries = co_await std::move(entriesTask);
    JsonList alerts = co_await std::move(alertsTask);
    const JsonList forms = co_await std::move(formsTask);
    JsonList partial = co_await loadPartialExams(patientId);
    co_return patientAlertsFrom(
        entries, std::move(alerts), forms, std::move(partial), readProvider(clinicClockProvider));
}

QCoro::Task<int> loadPatientAlertCount(QString patientId)
{
    int count = 0;
    try {
        const PatientAlerts alerts = co_await loadPatientAlerts(std::move(patientId));
        count = alerts.count();
    } catch (...) {
        count = 0;
    }
    co_return count;
}

} // namespace oravela
