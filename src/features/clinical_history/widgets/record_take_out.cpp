/*
 * Copies a history entry to the clipboard, exports it as a PDF, sends it to the patient or opens a
 * WhatsApp chat about it. Sending first asks for a delivery; the sender may run inside that
 * question or afterwards here, and the shared `told` slot shows which of the two happened.
 * Exporting can lead into the same sending path once its preview has closed. Both coroutines look
 * at the context again after a wait, because the widget may be gone by then.
 */
#include "features/clinical_history/widgets/record_take_out.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/conversation/unanswered_sends.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/models/patient_reach.h"
#include "features/clinical_history/models/record_whatsapp.h"
#include "features/clinical_history/services/history_record_pdf.h"
#include "features/clinical_history/services/history_record_send.h"
#include "features/clinical_history/widgets/record_send_choice.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/medical_records/medical_record_state.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"

#include <memory>

namespace oravela {

// Only the body goes to the clipboard, as text.
void copyRecordContent(QWidget* context, const HistoryEntry& entry)
{
    const QString text
        = RichTextContent::plainTextFromStored(entry.record.value(u"body_delta"), readText(entry.record, u"body"))
              .trimmed();
    // The text is trimmed before this test, so a body of blanks counts as empty and the clipboard
    // keeps what it held.
    if (text.isEmpty()) {
        AppNotice::info(context, QStringLiteral("Este registro não tem conteúdo."));
        return;
    }
    if (copyToClipboard(text, context))
        AppNotice::info(context, QStringLiteral("Conteúdo copiado"));
}

namespace {

// What tells one sending of an entry from another: the same entry sent again the same way is the same send.
QByteArray recordSendContent(const HistoryEntry& entry, const RecordDelivery& delivery)
{
    const DeliveryOptions& options = delivery.options;
    // Changing the channel, the address, the message, the template or the WhatsApp instance makes
    // another send. An option left unset and one set to an empty text give the same content, since
    // value_or turns both into an empty string.
    return unansweredSendContent({ entry.key, delivery.channel, delivery.email.value_or(QString()),
        options.saveEmail ? QStringLiteral("1") : QStringLiteral("0"), options.message.value_or(QString()),
        options.printTemplateId.value_or(QString()), options.whatsappInstanceId.value_or(QString()) });
}

// The service's words of a send, kept for the page.
QCoro::Task<> sendKeepingTold(HistoryEntry entry, QString patientId, RecordDelivery delivery, UnansweredSends sends,
    std::shared_ptr<std::optional<QString>> told)
{
    // The lambda borrows this coroutine's own parameters, which live in its frame until the
    // awaited send ends.
    QCoro::Task<QString> send = sends.send<QString>(recordSendContent(entry, delivery),
        [&entry, &patientId, &delivery] { return sendHistoryRecord(entry, patientId, delivery); });
    // `told` is filled only after the send succeeded. When it throws, the slot stays empty and the
    // exception goes on to whoever awaits.
    auto awaitedTold = co_await std::move(send);
    *told = std::move(awaitedTold);
}

} // namespace

QCoro::Task<> sendRecordToPatient(QPointer<QWidget> context, HistoryEntry entry, MedicalRecordState* state)
{
    // Shared, since the copies of the sender and this coroutine must see the same slot.
    auto told = std::make_shared<std::optional<QString>>();
    RecordSender sender
        = [entry, patientId = state->patientId(), sends = state->unansweredSends(), told](
              RecordDelivery delivery) { return sendKeepingTold(entry, patientId, std::move(delivery), sends, told); };
    QCoro::Task<std::optional<RecordDelivery>> ask = askRecordDelivery(context, entry, state->patient(), sender);
    const std::optional<RecordDelivery> delivery = co_await std::move(ask);
    if (!delivery || !context)
        co_return;
    // A record entry's channel question sends nothing itself.
    if (!*told) {
        // The slot is still empty, so the question closed without a completed send and it is made
        // here. When the picker already sent, this block is skipped and the patient gets one
        // message.
        try {
            QCoro::Task<> send = sender(*delivery);
            co_await std::move(send);
        } catch (...) {
            if (context)
                AppNotice::error(context, errorNotice(QStringLiteral("Erro ao enviar"), std::current_exception()));
            co_return;
        }
    }
    // `state` outlives the context, so a context still alive here also means that the state below
    // can be used.
    if (!context || !*told)
        co_return;
    AppNotice::info(context, **told);
    // The address the service now keeps shows on the record without reading it again.
    if (delivery->email && delivery->options.saveEmail) {
        // The patient is copied, given the new address and put back whole, so the other fields
        // stay as they were.
        QJsonObject patient = state->patient();
        patient.insert(QStringLiteral("email"), *delivery->email);
        state->replacePatient(patient);
    }
}

QCoro::Task<> exportRecordOfferingSending(QPointer<QWidget> context, HistoryEntry entry, MedicalRecordState* state)
{
    // The action's closure moves into the preview with the options, so the flag is shared with it
    // rather than borrowed.
    auto sendAsked = std::make_shared<bool>(false);
    PrintPreviewOptions options;
    options.templateMemoryKey = QStringLiteral("medical_record_entry");
    options.patientName = readText(state->patient(), u"full_name");
    options.extraActions.append({ QStringLiteral("Enviar ao paciente"), QStringLiteral("send"), false,
        [sendAsked](DocumentPrintPreviewDialog& preview) {
            *sendAsked = true;
            // Closing the preview lets the await below return; the sending question opens after
            // that, not on top of the preview.
            preview.reject();
        } });
    const QString title = readText(entry.record, u"title");
    QCoro::Task<> preview = DocumentPrintPreviewDialog::show(
        context,
        [entry, patientId = state->patientId()](
            std::optional<QString> templateId) { return historyRecordPdf(entry, patientId, std::move(templateId)); },
        title.isEmpty() ? QStringLiteral("Evolução") : title, std::move(options));
    co_await std::move(preview);
    if (*sendAsked && context) {
        QCoro::Task<> send = sendRecordToPatient(context, entry, state);
        co_await std::move(send);
    }
}

bool canWhatsAppRecordPatient(const QJsonObject& patient)
{
    return canViewModule(readProvider(authProvider).user(), QStringLiteral("whatsapp"))
        && patientReach(patient).hasPhone();
}

void openRecordWhatsApp(QWidget* context, const HistoryEntry& entry, const MedicalRecordState& state)
{
    const QString name = readText(state.patient(), u"full_name");
    whileAlive(context,
        WhatsAppQuickChatDialog::show(context, state.patientId(), name.isEmpty() ? QStringLiteral("Paciente") : name,
            recordWhatsAppMessage(entry)),
        [] {});
}

} // namespace oravela
