/*
 * Starts the catalogue request and hands the parsed reply to a callback. The empty failure handler
 * swallows an error without a notice, and `apply` is then not called.
 */
#include "features/clinical_history/services/procedure_catalog_loader.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"

namespace oravela {

void loadProcedureCatalog(QObject* owner, std::function<void(ProcedureCatalog)> apply)
{
    whileAlive(
        owner, readProvider(medicalRecordApiProvider).getMedicalRecordProcedureCatalog(),
        [apply = std::move(apply)](const QJsonObject& reply) { apply(ProcedureCatalog::fromReply(reply)); },
        [](const std::exception_ptr&) {});
}

} // namespace oravela
