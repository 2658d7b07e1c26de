/*
 * Sends a revenue to the patient budget service, as a plain creation for a draft or as a creation
 * followed by a status change for an approved one. The two requests are separate, so once the
 * first has succeeded, no later problem is thrown: it comes back as a message in the result.
 */
#include "features/revenue/services/revenue_budget_saver.h"

#include "core/api/patient_file/patient_budget_api.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"

namespace oravela {

QCoro::Task<RevenueSaveResult> createApprovedRevenue(QString patientId, QJsonObject payload)
{
    const PatientBudgetApi& budgets = readProvider(patientBudgetApiProvider);
    QCoro::Task<QJsonObject> create = budgets.createPatientBudget(patientId, payload);
    const QJsonObject reply = co_await std::move(create);
    const std::optional<QString> budgetId = jsonIdAsString(readMap(reply, u"budget").value(u"id"));
    // Without an id the second request has nothing to address, so it is not sent.
    if (!budgetId || budgetId->isEmpty()) {
        co_return RevenueSaveResult { false,
            QStringLiteral("Receita criada, mas o serviço não informou qual orçamento aprovar — aprove pelo "
                           "cadastro do paciente.") };
    }
    // The exception is kept and sorted out after the try block, because its kind decides the
    // message.
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> approve
            = budgets.updatePatientBudget(patientId, *budgetId, QJsonObject { { "status", "approved" } });
        co_await std::move(approve);
    } catch (...) {
        failure = std::current_exception();
    }
    // This test must come before the general one below, which would also catch an unknown outcome
    // and report it as a definite failure.
    if (failure && isOutcomeUnknown(failure)) {
        // The approval may well have been done: telling it failed would send the user to approve it again.
        co_return RevenueSaveResult { false,
            QStringLiteral("Receita criada, mas não foi possível confirmar a aprovação: a resposta do servidor não "
                           "chegou inteira — confira pelo cadastro do paciente.") };
    }
    if (failure) {
        co_return RevenueSaveResult { false,
            QStringLiteral("Receita criada, mas a aprovação falhou: ") + messageFromError(failure)
                + QStringLiteral(" — aprove pelo cadastro do paciente.") };
    }
    co_return RevenueSaveResult { true, std::nullopt };
}

QCoro::Task<> createRevenueDraft(QString patientId, QJsonObject payload)
{
    QCoro::Task<QJsonObject> create = readProvider(patientBudgetApiProvider).createPatientBudget(patientId, payload);
    co_await std::move(create);
}

} // namespace oravela
