/*
 * Starts three requests for one patient before awaiting the first, so they overlap, then awaits
 * them in turn to fill one result. An exception is held back until all three have ended.
 */
#include "features/patient_financial/services/patient_financial_loader.h"

#include "core/api/financial/financial_api.h"
#include "core/api/patient_file/patient_budget_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/state/provider_scope.h"
#include "features/patient_financial/models/patient_financial_rules.h"

namespace oravela {

QCoro::Task<PatientFinancialData> loadPatientFinancialData(QString patientId)
{
    const FinancialEntryFilter filter { .patientId = patientId };
    auto summaryTask = readProvider(patientRecordApiProvider).getPatientFinancialSummary(patientId);
    auto budgetsTask = readProvider(patientBudgetApiProvider).getPatientBudgets(patientId);
    auto entriesTask = readProvider(financialApiProvider).getFinancialEntries(filter);
    // Every task is awaited, so none is left running when an earlier one failed.
    PatientFinancialData data;
    // Keeps the first failure in await order, not in time: if the budgets fail early and the
    // summary later, the summary's error is the one thrown.
    std::exception_ptr failure;
    try {
        auto awaitedSummary = co_await std::move(summaryTask);
        data.summary = std::move(awaitedSummary);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        auto awaitedBudgets = co_await std::move(budgetsTask);
        data.budgets = std::move(awaitedBudgets);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        const JsonList entries = co_await std::move(entriesTask);
        data.entries = summaryEntries(entries);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // Parts that did load are dropped along with the rest, so a caller gets either all three or an
    // exception.
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace oravela
