#include "features/medical_records/services/patient_alerts_loader.h"

#include "core/api/financial/financial_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/medical_records/services/medical_record_loader.h"

namespace oravela {

namespace {

QCoro::Task<JsonList> loadPartialExams(QString patientId)
{
    QJsonObject reply;
    try {
        auto exams = readProvider(patientExamApiProvider).getPatientExams(patientId);
        auto awaitedReply = co_await std::move(exams);
        reply = std::move(awaitedReply);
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
    auto entriesTask = listOrEmpty(readProvider(financialApiProvider).getFinancialEntries(income));
    auto alertsTask = listOrEmpty(readProvider(financialApiProvider).getFinancialAlerts(patientId));
    auto formsTask = listOrEmpty(readProvider(patientRecordApiProvider).getPatientFormularios(patientId));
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
