/*
 * Collects a patient's alerts from income entries, financial alerts, forms and exams, and reduces
 * them to a count for callers that need just the number. Each source is read into an optional, so
 * a failed read stays distinct from an empty list until the alerts are built. Failed sources then
 * count as empty and the result is marked incomplete.
 */
#include "features/medical_records/services/patient_alerts_loader.h"

#include "core/api/financial/financial_api.h"
#include "core/api/patient_file/patient_exam_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"

namespace oravela {

namespace {

// The list, or none when it could not be read.
QCoro::Task<std::optional<JsonList>> alertsListOrNone(QCoro::Task<JsonList> task)
{
    std::optional<JsonList> list;
    try {
        auto awaitedList = co_await std::move(task);
        list = std::move(awaitedList);
    } catch (...) {
        list.reset();
    }
    co_return list;
}

// The exams come as one JSON object, not a list, so the reply is caught here and the partial
// requests are picked from it afterwards. No reply gives nullopt, while a reply without partial
// requests is meant to stay a list, though an empty one.
QCoro::Task<std::optional<JsonList>> loadPartialExams(QString patientId)
{
    std::optional<QJsonObject> reply;
    try {
        auto exams = readProvider(patientExamApiProvider).getPatientExams(patientId);
        auto awaitedReply = co_await std::move(exams);
        reply = std::move(awaitedReply);
    } catch (...) {
        reply.reset();
    }
    co_return reply ? std::optional(partialExamRequests(*reply)) : std::nullopt;
}

} // namespace

QCoro::Task<PatientAlerts> loadPatientAlerts(QString patientId)
{
    FinancialEntryFilter income;
    income.patientId = patientId;
    income.type = QStringLiteral("income");
    auto entriesTask = alertsListOrNone(readProvider(financialApiProvider).getFinancialEntries(income));
    auto alertsTask = alertsListOrNone(readProvider(financialApiProvider).getFinancialAlerts(patientId));
    auto formsTask = alertsListOrNone(readProvider(patientRecordApiProvider).getPatientFormularios(patientId));
    // The first three requests are already under way together; the exams are asked for once these
    // have ended.
    const std::optional<JsonList> entries = co_await std::move(entriesTask);
    std::optional<JsonList> alerts = co_await std::move(alertsTask);
    const std::optional<JsonList> forms = co_await std::move(formsTask);
    auto examsTask = loadPartialExams(patientId);
    std::optional<JsonList> partial = co_await std::move(examsTask);
    PatientAlerts found = patientAlertsFrom(entries.value_or(JsonList()), std::move(alerts).value_or(JsonList()),
        forms.value_or(JsonList()), std::move(partial).value_or(JsonList()), readProvider(clinicClockProvider));
    // Moving the list out of an optional leaves the optional engaged, so these tests still tell
    // which reads failed. With the exams unread and the other three read, the alerts come from
    // three sources and incomplete is true.
    found.incomplete = !entries || !alerts || !forms || !partial;
    co_return found;
}

QCoro::Task<int> loadPatientAlertCount(QString patientId)
{
    int count = 0;
    // Whatever the load still throws ends here as 0, so the caller needs no handling of its own.
    try {
        const PatientAlerts alerts = co_await loadPatientAlerts(std::move(patientId));
        count = alerts.count();
    } catch (...) {
        count = 0;
    }
    co_return count;
}

} // namespace oravela
