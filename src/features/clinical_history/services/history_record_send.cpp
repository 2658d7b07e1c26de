/*
 * Routes one sending to the API that fits the entry's kind and answers with the text for the user,
 * leaving a failure to the caller.
 */
#include "features/clinical_history/services/history_record_send.h"

#include "core/api/document/document_api.h"
#include "core/api/medical_record/medical_record_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/state/provider_scope.h"

namespace oravela {

QCoro::Task<QString> sendHistoryRecord(HistoryEntry entry, QString patientId, RecordDelivery delivery)
{
    // These references stay valid across the waits because `delivery` is taken by value and so
    // lives in the coroutine itself.
    const QString& channel = delivery.channel;
    const std::optional<QString>& email = delivery.email;
    const DeliveryOptions& options = delivery.options;
    const QString id = jsonIdAsString(entry.record.value(u"id")).value_or(QString());
    const QString kind = historyEntryKind(entry);
    if (kind == u"prescription") {
        // Sending a prescription yields no text, so its notice is written here; the other two
        // sources answer with their own.
        QCoro::Task<> send
            = readProvider(prescriptionApiProvider).sendPrescription(patientId, id, channel, email, options);
        co_await std::move(send);
        co_return QStringLiteral("Receita enviada ao paciente.");
    }
    if (kind == u"document") {
        QCoro::Task<QString> send = readProvider(documentApiProvider).sendDocument(id, channel, email, options);
        co_return co_await std::move(send);
    }
    // Of the options only `saveEmail` goes along for a record.
    QCoro::Task<QString> send
        = readProvider(medicalRecordApiProvider).sendMedicalRecord(patientId, id, channel, email, options.saveEmail);
    co_return co_await std::move(send);
}

} // namespace oravela
