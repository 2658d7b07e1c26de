/*
 * Gathers what the emit dialog needs and turns a failure of either read into something it can
 * show, so one failed read does not discard the other's result. The emitter request starts before
 * the patient's answer is awaited, which makes the wait about as long as the slower of the two,
 * not their sum.
 */
#include "features/fiscal/services/nfse_emit_loader.h"

#include "core/api/fiscal/fiscal_api.h"
#include "core/api/patient/patient_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "features/fiscal/models/emissor_choice.h"

namespace oravela {

QCoro::Task<NfseEmitSetup> loadNfseEmitSetup(std::optional<QString> patientId)
{
    std::optional<QCoro::Task<QJsonObject>> patientTask;
    if (patientId)
        patientTask.emplace(readProvider(patientApiProvider).getPatient(*patientId));
    auto emissoresTask = readProvider(fiscalApiProvider).getFiscalEmissores();
    NfseEmitSetup setup;
    if (patientTask) {
        try {
            auto awaitedPatient = co_await std::move(*patientTask);
            setup.patient = std::move(awaitedPatient);
        } catch (...) {
            // The id asked for is kept, so the setup still points at the same patient although the
            // name is generic.
            setup.patient = QJsonObject { { "id", *patientId }, { "full_name", QStringLiteral("Paciente") } };
        }
    }
    try {
        const QJsonObject answer = co_await std::move(emissoresTask);
        setup.emissores = emissoresFrom(answer);
    } catch (...) {
        setup.emissores.clear();
        setup.emissoresError
            = messageFromError(std::current_exception(), QStringLiteral("Não foi possível carregar os emissores."));
    }
    co_return setup;
}

} // namespace oravela
