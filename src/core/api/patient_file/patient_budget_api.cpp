/*
 * Sends the requests for a patient's budgets through their life: created, edited, moved to the
 * trash, then restored or removed for good. The calls share the path patients/{patientId}/budgets,
 * apart from the trash listing, and add a last segment for special actions. No state is kept, so a
 * caller has to fetch the lists again to see the effect of a change.
 */
#include "core/api/patient_file/patient_budget_api.h"

#include "core/api/area_provider.h"

namespace oravela {

const Provider<PatientBudgetApi> patientBudgetApiProvider { "patientBudgetApiProvider",
    areaOnHttpClient<PatientBudgetApi> };

PatientBudgetApi::PatientBudgetApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> PatientBudgetApi::getPatientBudgets(const QString& patientId) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"budgets" })), QStringLiteral("budgets"));
}

QCoro::Task<JsonList> PatientBudgetApi::getDeletedPatientBudgets(const QString& patientId) const
{
    // The trash has its own sibling path, so "budgets-deleted" never stands where a budget id is
    // expected. The reply key is still "budgets", the same as for the live list.
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"patients", patientId, u"budgets-deleted" })), QStringLiteral("budgets"));
}

QCoro::Task<QJsonObject> PatientBudgetApi::createPatientBudget(
    const QString& patientId, const QJsonObject& budget) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"budgets" })).withBody(budget));
}

QCoro::Task<QJsonObject> PatientBudgetApi::updatePatientBudget(
    const QString& patientId, const QString& budgetId, const QJsonObject& budget) const
{
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"patients", patientId, u"budgets", budgetId })).withBody(budget));
}

QCoro::Task<void> PatientBudgetApi::deletePatientBudget(const QString& patientId, const QString& budgetId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"budgets", budgetId })));
}

QCoro::Task<QJsonObject> PatientBudgetApi::restorePatientBudget(const QString& patientId, const QString& budgetId) const
{
    // Answers the reply object, unlike the two deletions, which return nothing.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"patients", patientId, u"budgets", budgetId, u"restore" })));
}

QCoro::Task<void> PatientBudgetApi::forceDeletePatientBudget(const QString& patientId, const QString& budgetId) const
{
    // Differs from deletePatientBudget() only by the final "force" segment. Dropping that segment
    // would turn the permanent removal into the ordinary deletion.
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"patients", patientId, u"budgets", budgetId, u"force" })));
}

QCoro::Task<JsonList> PatientBudgetApi::getBudgetEditHistory(const QString& patientId, const QString& budgetId) const
{
    // The path says "edit-history" but the list is read from the reply key "history".
    return m_api.fetchList(ApiRequest::get(apiPath({ u"patients", patientId, u"budgets", budgetId, u"edit-history" })),
        QStringLiteral("history"));
}

QCoro::Task<QJsonObject> PatientBudgetApi::createBudgetAcceptanceLink(
    const QString& patientId, const QString& budgetId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"patients", patientId, u"budgets", budgetId, u"acceptance-link" })));
}

} // namespace oravela
