#include "features/financial/services/financial_page_loader.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/financial_report/financial_report_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"

#include <any>
#include <exception>
#include <memory>

namespace oravela {

namespace {

// Waits for one request of the batch without letting its failure cut the others short; the first failure
// in time is kept for the batch.
template <typename T>
QCoro::Task<std::optional<T>> financialPageSettled(QCoro::Task<T> task, std::exception_ptr* firstError)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        if (firstError && !*firstError)
            *firstError = std::current_exception();
        co_return std::nullopt;
    }
}

struct FinancialPageEntries
{
    std::optional<JsonList> entries;
    ScheduleReading reading;
};

// The entries with the schedules' reading of them, joined on the thread that decoded them: the UI thread is
// still making the page when a long answer is ready.
QCoro::Task<FinancialPageEntries> financialPageEntries(QCoro::Task<std::optional<ListWithRuns>> task)
{
    std::optional<ListWithRuns> answer = co_await std::move(task);
    if (!answer)
        co_return FinancialPageEntries { std::nullopt, nullptr };
    // Without it (its join failed) the schedules read the entries themselves.
    const auto* joined = std::any_cast<ScheduleReading>(&answer->joined);
    co_return FinancialPageEntries { std::move(answer->records), joined ? *joined : nullptr };
}

QJsonObject financialPageSummary(const std::optional<QJsonObject>& reply)
{
    return reply ? reply->value(u"summary").toObject() : QJsonObject();
}

} // namespace

std::pair<std::optional<QString>, std::optional<QString>> financialPeriodDates(
    const PeriodSelection& period, QDate today)
{
    PeriodSelection dates = period;
    if (!period.start.isValid() || !period.end.isValid())
        dates = resolvePeriod(period.preset, today);
    const auto text
        = [](QDate day) { return day.isValid() ? std::optional<QString>(day.toString(Qt::ISODate)) : std::nullopt; };
    return { text(dates.start), text(dates.end) };
}

QCoro::Task<FinancialPageData> fetchFinancialPage(FinancialPageQuery query, std::function<void()> whileReading)
{
    const auto& report = readProvider(financialReportApiProvider);
    const auto& registers = readProvider(financialRegisterApiProvider);
    FinancialReceivablesFilter expenses;
    expenses.type = QStringLiteral("expense");
    std::exception_ptr failure;
    std::exception_ptr ignored;
    // The entries first: the longest answer to make and to read, so the service starts on it first.
    const QDate pillDay = readProvider(clinicClockProvider).today();
    // The page's own work waits for the entries' decoding only when they are short enough to decode at once.
    auto entries = financialPageEntries(
        financialPageSettled(readProvider(financialApiProvider)
                                 .getFinancialEntriesReadingRuns(query.entries, scheduleRunReading(pillDay),
                                     scheduleRunsJoin(pillDay), whileReading),
            &failure));
    auto dashboard = financialPageSettled(report.getFinancialDashboard(query.from, query.to), &failure);
    auto categories = financialPageSettled(registers.getFinancialCategories(), &failure);
    auto income = financialPageSettled(report.getFinancialReceivables(), &failure);
    auto accounts = financialPageSettled(registers.getBankAccounts(), &failure);
    auto machines = financialPageSettled(registers.getCardMachines(), &failure);
    auto dre = financialPageSettled(report.getFinancialDre(query.from, query.to), &failure);
    auto members = financialPageSettled(readProvider(accessMemberApiProvider).getMembers(), &ignored);
    auto expense = financialPageSettled(report.getFinancialReceivables(expenses), &failure);
    auto sales = financialPageSettled(report.getFinancialSalesReport(query.salesView, query.from, query.to), &failure);
    auto pricing = financialPageSettled(readProvider(procedureCatalogApiProvider).getPricingConfig(), &ignored);

    FinancialPageData data;
    data.dashboard = (co_await std::move(dashboard)).value_or(QJsonObject());
    FinancialPageEntries read = co_await std::move(entries);
    data.entries = std::move(read.entries).value_or(JsonList());
    data.entryReading = std::move(read.reading);
    data.categories = (co_await std::move(categories)).value_or(JsonList());
    data.receivablesSummary = financialPageSummary(co_await std::move(income));
    data.bankAccounts = (co_await std::move(accounts)).value_or(JsonList());
    data.cardMachines = (co_await std::move(machines)).value_or(JsonList());
    data.dre = (co_await std::move(dre)).value_or(QJsonObject());
    data.members = (co_await std::move(members)).value_or(JsonList());
    data.expenseSummary = financialPageSummary(co_await std::move(expense));
    data.salesReport = (co_await std::move(sales)).value_or(QJsonObject());
    const std::optional<QJsonObject> config = co_await std::move(pricing);
    data.pricingConfig = config.value_or(QJsonObject());
    data.pricingFailed = !config.has_value();
    if (failure)
        std::rethrow_exception(failure);
    co_return data;
}

} // namespace oravela
