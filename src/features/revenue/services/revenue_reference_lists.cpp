/*
 * Collects the lists for a revenue wizard with one request at a time, each awaited before the next
 * is sent. Every request goes through a wrapper that turns an exception into an empty value and
 * raises a shared flag, so one failure does not stop the rest. Between requests the owner is
 * checked, and the lists gathered so far are returned if it has gone.
 */
#include "features/revenue/services/revenue_reference_lists.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

// A failed list is left empty and marks the lists as failed.
template <typename T> QCoro::Task<T> revenueListOrEmpty(QCoro::Task<T> task, bool* failed)
{
    // The flag is only ever raised, so a later success does not hide an earlier failure.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *failed = true;
        co_return T {};
    }
}

} // namespace

QCoro::Task<RevenueReferenceLists> loadRevenueReferences(QPointer<QObject> owner, RevenueReferenceSet set)
{
    RevenueReferenceLists lists;
    const bool plan = set == RevenueReferenceSet::plan;
    const ProcedureCatalogApi& catalogue = readProvider(procedureCatalogApiProvider);
    // The wrapper writes through a pointer into this coroutine's own `lists`, which is valid
    // because the task is awaited before `lists` is returned.
    QCoro::Task<JsonList> procedures = revenueListOrEmpty(catalogue.getProcedures(), &lists.failed);
    auto awaitedProcedures = co_await std::move(procedures);
    lists.procedures = std::move(awaitedProcedures);
    if (!owner)
        co_return lists;
    if (plan) {
        QCoro::Task<JsonList> categories = revenueListOrEmpty(catalogue.getProcedureCategories(), &lists.failed);
        auto awaitedCategories = co_await std::move(categories);
        lists.categories = std::move(awaitedCategories);
        if (!owner)
            co_return lists;
    }
    QCoro::Task<JsonList> members
        = revenueListOrEmpty(readProvider(accessMemberApiProvider).getMembers(), &lists.failed);
    auto awaitedMembers = co_await std::move(members);
    lists.members = std::move(awaitedMembers);
    if (!owner)
        co_return lists;
    QCoro::Task<JsonList> accounts
        = revenueListOrEmpty(readProvider(financialRegisterApiProvider).getBankAccounts(true), &lists.failed);
    auto awaitedBankAccounts = co_await std::move(accounts);
    lists.bankAccounts = std::move(awaitedBankAccounts);
    // A standalone wizard ends here; its categories, templates and pricing stay empty without
    // `failed` being set for them.
    if (!owner || !plan)
        co_return lists;
    TreatmentPlanFilters templatesOnly;
    templatesOnly.templatesOnly = true;
    QCoro::Task<JsonList> templates
        = revenueListOrEmpty(readProvider(treatmentPlanApiProvider).getTreatmentPlans(templatesOnly), &lists.failed);
    auto awaitedTemplates = co_await std::move(templates);
    lists.templates = std::move(awaitedTemplates);
    if (!owner)
        co_return lists;
    QCoro::Task<QJsonObject> pricing = revenueListOrEmpty(catalogue.getPricingConfig(), &lists.failed);
    auto awaitedPricing = co_await std::move(pricing);
    lists.pricing = std::move(awaitedPricing);
    co_return lists;
}

} // namespace oravela
