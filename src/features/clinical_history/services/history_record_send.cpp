#include "features/clinical_history/services/history_record_send.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/state/provider_scope.h"

namespace oravela {

QCoro::Task<QString> sendHistoryRecord(HistoryEntry entry, QString patientId, QString channel)
{
    const QString id = jsonIdAsString(entry.record.value(u"id")).value_or(QString());
    const QString kind = historyEntryKind(entry);
    if (kind == u"prescription") {
        co_await readProvider(prescriptionApiProvider).sendPrescription(patientId, id, channel);
        co_return QStringLiteral("Receita enviada ao paciente.");
    }
    if (kind == u"document")
        co_return co_await readProvider(documentApiProvider).sendDocument(id, channel, std::nullopt);
    co_return co_await readProvider(medicalRecordApiProvider).sendMedicalRecord(patientId, id, channel);
}

} // namespace oravela
