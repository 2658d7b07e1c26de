#include "features/revenue/services/revenue_reference_lists.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/financial_register/financial_register_api.h"
#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

// A list the wizard can do without: its failure only leaves it empty.
template <typename T> QCoro::Task<T> revenueListOrEmpty(QCoro::Task<T> task)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return T {};
    }
}

} // namespace

QCoro::Task<RevenueReferenceLists> loadRevenueReferences(QPointer<QObject> owner, RevenueReferenceSet set)
{
    RevenueReferenceLists lists;
    const bool plan = set == RevenueReferenceSet::plan;
    const ProcedureCatalogApi& catalogue = readProvider(procedureCatalogApiProvider);
    QCoro::Task<JsonList> procedures = revenueListOrEmpty(catalogue.getProcedures());
    lists.procedures = co_await std::move(procedures);
    if (!owner)
        co_return lists;
    if (plan) {
        QCoro::Task<JsonList> categories = revenueListOrEmpty(catalogue.getProcedureCategories());
        lists.categories = co_await std::move(categories);
        if (!owner)
            co_return lists;
    }
    QCoro::Task<JsonList> members = revenueListOrEmpty(readProvider(accessMemberApiProvider).getMembers());
    lists.members = co_await std::move(members);
    if (!owner)
        co_return lists;
    QCoro::Task<JsonList> accounts
        = revenueListOrEmpty(readProvider(financialRegisterApiProvider).getBankAccounts(true));
    lists.bankAccounts = co_await std::move(accounts);
    if (!owner || !plan)
        co_return lists;
    TreatmentPlanFilters templatesOnly;
    templatesOnly.templatesOnly = true;
    QCoro::Task<JsonList> templates
        = revenueListOrEmpty(readProvider(treatmentPlanApiProvider).getTreatmentPlans(templatesOnly));
    lists.templates = co_await std::move(templates);
    if (!owner)
        co_return lists;
    QCoro::Task<QJsonObject> pricing = revenueListOrEmpty(catalogue.getPricingConfig());
    lists.pricing = co_await std::move(pricing);
    co_return lists;
}

} // namespace oravela
