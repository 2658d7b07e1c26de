/*
 * Finds the appointment behind a procedure entry, shows its execution guide in the print preview
 * and sends it for signature on request. showExecutionGuide() first asks for the signature status,
 * because that decides whether the preview gets a send button and how it is labelled. The button
 * leads through sendForSignature(), which blocks overlapping sends, to sendGuideForSignature(),
 * which goes through the shared UnansweredSends.
 */
#include "features/clinical_history/widgets/execution_guide_preview.h"

#include "core/api/appointment/appointment_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/document_print_preview_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

QString executionGuideAppointmentId(const QJsonObject& record)
{
    if (readText(record, u"record_type") != u"agendamento" || readBool(record, u"is_legacy"))
        return {};
    return jsonIdAsString(readMap(record, u"metadata").value(u"appointment_id")).value_or(QString());
}

QCoro::Task<QJsonObject> sendGuideForSignature(const UnansweredSends& sends, const QString& appointmentId)
{
    // The content is made of a fixed kind and the appointment id, so repeated sendings of one
    // guide are recognised as the same, and those of another appointment are not.
    return sends.send<QJsonObject>(unansweredSendContent({ QStringLiteral("execution-guide"), appointmentId }),
        [&appointmentId] { return readProvider(appointmentApiProvider).resendExecutionSignature(appointmentId); });
}

namespace {

// The guide's signature status; nothing known when the service could not say.
QCoro::Task<QString> signatureStatus(QString appointmentId)
{
    try {
        const QStringList ids { appointmentId };
        QCoro::Task<JsonList> asking = readProvider(appointmentApiProvider).getExecutionSignatures(ids);
        const JsonList signatures = co_await std::move(asking);
        for (const QJsonObject& signature : signatures)
            if (jsonIdAsString(signature.value(u"appointment_id")) == appointmentId)
                co_return readText(signature, u"status");
    } catch (...) {
        // The preview opens anyway, offering the first sending.
    }
    // Also reached when the reply has no signature for this appointment, so the caller treats
    // "none" and "couldn't ask" alike.
    co_return QString();
}

void sendForSignature(DocumentPrintPreviewDialog& preview, const QString& appointmentId, const UnansweredSends& sends,
    const std::function<void()>& sent)
{
    // One sending at a time: a second click would send the patient the guide twice.
    static constexpr const char* sending = "sendingForSignature";
    // The flag lives on the dialog as a dynamic property, so it guards this preview only; before
    // the first sending it is unset, which reads as false.
    if (preview.property(sending).toBool())
        return;
    preview.setProperty(sending, true);
    QPointer<DocumentPrintPreviewDialog> dialog(&preview);
    whileAlive(
        &preview, sendGuideForSignature(sends, appointmentId),
        [dialog, sent](const QJsonObject& reply) {
            dialog->setProperty(sending, false);
            AppNotice::info(dialog, readText(reply, u"message", QStringLiteral("Guia enviada para assinatura.")));
            if (sent)
                sent();
        },
        [dialog](const std::exception_ptr& failure) {
            // Cleared on failure as well as on success; otherwise one failed sending would block
            // the button for as long as the preview stays open.
            dialog->setProperty(sending, false);
            AppNotice::error(dialog, errorNotice(QStringLiteral("Erro ao enviar para assinatura"), failure));
        });
}

} // namespace

QCoro::Task<> showExecutionGuide(
    QWidget* context, QString appointmentId, UnansweredSends sends, std::function<void()> sent)
{
    if (appointmentId.isEmpty())
        co_return;
    // The context widget may be destroyed while the status is being fetched; the guarded pointer
    // then turns null and no preview is opened.
    QPointer<QWidget> view(context);
    const QString status = co_await signatureStatus(appointmentId);
    if (!view)
        co_return;
    PrintPreviewOptions options;
    options.templateMemoryKey = QStringLiteral("execution_guide");
    if (status != u"signed") {
        // "pending" or "refused" gives "Reenviar para assinatura", while an empty or other status
        // gives "Enviar para assinatura"; "signed" never gets here and adds no button.
        const bool wentOut = status == u"pending" || status == u"refused";
        // The action runs on a later click, so it captures the id, the sends and the callback by
        // value instead of referring to this coroutine's variables.
        options.extraActions.append(
            { wentOut ? QStringLiteral("Reenviar para assinatura") : QStringLiteral("Enviar para assinatura"),
                QStringLiteral("send"), false, [appointmentId, sends, sent](DocumentPrintPreviewDialog& preview) {
                    sendForSignature(preview, appointmentId, sends, sent);
                } });
    }
    QCoro::Task<> preview = DocumentPrintPreviewDialog::show(
        view,
        [appointmentId](std::optional<QString> templateId) {
            return readProvider(appointmentApiProvider).getExecutionGuidePdf(appointmentId, templateId);
        },
        QString::fromUtf8("Guia de execução"), std::move(options));
    co_await std::move(preview);
}

} // namespace oravela
