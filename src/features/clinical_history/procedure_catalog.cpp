/*
 * Awaits the service's JSON reply and has ProcedureCatalog parse it; nothing is caught here, so a
 * failed request reaches whoever awaits the task.
 */
#include "features/clinical_history/procedure_catalog.h"

#include "core/api/medical_record/medical_record_api.h"
#include "core/state/provider_scope.h"

namespace oravela {

QCoro::Task<ProcedureCatalog> fetchProcedureCatalog()
{
    QCoro::Task<QJsonObject> reading = readProvider(medicalRecordApiProvider).getMedicalRecordProcedureCatalog();
    const QJsonObject reply = co_await std::move(reading);
    co_return ProcedureCatalog::fromReply(reply);
}

} // namespace oravela
