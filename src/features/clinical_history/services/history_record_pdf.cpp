/*
 * Picks the API by the entry's kind and awaits the PDF bytes from it, leaving a failure to the
 * caller.
 */
#include "features/clinical_history/services/history_record_pdf.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/state/provider_scope.h"

namespace oravela {

QCoro::Task<QByteArray> historyRecordPdf(HistoryEntry entry, QString patientId, std::optional<QString> templateId)
{
    // An entry without an id goes on with an empty one.
    const QString id = jsonIdAsString(entry.record.value(u"id")).value_or(QString());
    const QString kind = historyEntryKind(entry);
    if (kind == u"prescription")
        co_return co_await readProvider(prescriptionApiProvider).getPrescriptionPdf(patientId, id, templateId);
    if (kind == u"document")
        co_return co_await readProvider(documentApiProvider).getDocumentPdf(id, templateId);
    // Any kind but the two above ends here, so an entry of kind "form" would be asked for as a
    // record too.
    co_return co_await readProvider(medicalRecordApiProvider).getMedicalRecordPdf(patientId, id, templateId);
}

} // namespace oravela
