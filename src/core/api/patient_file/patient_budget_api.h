/*
 * Declares the client for a patient's budgets, including their trash, edit history and acceptance
 * link. Ordinary deletion and forced deletion are separate methods, and only the first pairs with
 * restorePatientBudget(). Results arrive through awaited tasks, and the object holds nothing but
 * its API caller.
 */
#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// A patient's budgets: the list, the trash, the edits' history and the acceptance link.
class PatientBudgetApi final
{
public:
    explicit PatientBudgetApi(HttpClient& http);

    QCoro::Task<JsonList> getPatientBudgets(const QString& patientId) const;
    // Supplies the budget ids that restorePatientBudget() and forceDeletePatientBudget() are meant
    // for.
    QCoro::Task<JsonList> getDeletedPatientBudgets(const QString& patientId) const;
    QCoro::Task<QJsonObject> createPatientBudget(const QString& patientId, const QJsonObject& budget) const;
    QCoro::Task<QJsonObject> updatePatientBudget(
        const QString& patientId, const QString& budgetId, const QJsonObject& budget) const;
    QCoro::Task<void> deletePatientBudget(const QString& patientId, const QString& budgetId) const;
    QCoro::Task<QJsonObject> restorePatientBudget(const QString& patientId, const QString& budgetId) const;
    QCoro::Task<void> forceDeletePatientBudget(const QString& patientId, const QString& budgetId) const;
    QCoro::Task<JsonList> getBudgetEditHistory(const QString& patientId, const QString& budgetId) const;
    // Takes no body data: the two ids are the whole input.
    QCoro::Task<QJsonObject> createBudgetAcceptanceLink(const QString& patientId, const QString& budgetId) const;

private:
    ApiCaller m_api;
};

extern const Provider<PatientBudgetApi> patientBudgetApiProvider;

} // namespace oravela
