/*
 * Prints, exports and sends one saved document or prescription, choosing the prescription or the
 * document service by the state's kind. Printing and exporting both read their bytes through
 * pdfOf(). Sending hands the dialog a callback that runs sendChosen(), which calls sendChannel()
 * for each chosen channel. A SendProgress shared by the callback and configureAndSend() records
 * what went through, so a repeated attempt skips finished channels and the notices can wait until
 * the dialog closes. What is needed after a suspension is copied out beforehand or guarded by a
 * QPointer, because the panel can disappear in between.
 */
#include "features/patient_documents_panel/widgets/patient_document_actions.h"

#include "core/api/document/document_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/whatsapp/whatsapp_fallback.h"
#include "core/api/write_action.h"
#include "core/pdf/pdf_file_name.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/download_or_notice.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/patient_documents/send_progress.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"

#include <QWidget>

namespace oravela::patient_document_actions {

namespace {

// A missing or unusable id becomes an empty string, which configureAndSend() takes as nothing to
// send.
QString idOf(const QJsonObject& document) { return jsonIdAsString(document.value(u"id")).value_or(QString()); }

// A prescription is addressed by patient and id, a document by its id alone, so patientId goes
// unused in the second case.
QCoro::Task<QByteArray> pdfOf(QString patientId, QString id, bool prescription, std::optional<QString> printTemplateId)
{
    if (prescription) {
        QCoro::Task<QByteArray> reading
            = readProvider(prescriptionApiProvider).getPrescriptionPdf(patientId, id, printTemplateId);
        co_return co_await std::move(reading);
    }
    QCoro::Task<QByteArray> reading = readProvider(documentApiProvider).getDocumentPdf(id, printTemplateId);
    co_return co_await std::move(reading);
}

// Plain copies, so that the send callback does not depend on the panel state still being alive.
struct SendTarget
{
    QString patientId;
    QString id;
    bool prescription = false;
};

// One channel; the notice of a success waits for the form to close. A WhatsApp message the clinic cannot send
// counts as handled: the computer's WhatsApp completes it after the close.
QCoro::Task<> sendChannel(
    SendTarget target, QString channel, std::optional<QString> email, DeliveryOptions options, SendProgress& progress)
{
    // Makes a second submit of the same form harmless for what already went out: if WhatsApp
    // succeeded and e-mail failed, trying again sends only the e-mail.
    if (progress.sentChannels.contains(channel))
        co_return;
    std::exception_ptr failure;
    QString notice;
    // Built from channel, address and options, this names the attempt for both begin() and
    // failed(), so the two calls must use the same value.
    const QString attempt = SendProgress::attemptOf(channel, email, options);
    try {
        if (target.prescription) {
            // The inner lambda limits the guard to the starting of the request: it is destroyed on
            // return, before the co_await, and so does not stay in force while this coroutine is
            // suspended.
            QCoro::Task<> sending = [&] {
                const WriteActionGuard keys(progress.sendWrites.begin(attempt));
                return readProvider(prescriptionApiProvider)
                    .sendPrescription(target.patientId, target.id, channel, email, options);
            }();
            co_await std::move(sending);
            notice = channel == u"email" ? QStringLiteral("Receita enviada por e-mail.")
                                         : QStringLiteral("Receita enviada por WhatsApp.");
        } else {
            QCoro::Task<QString> sending = [&] {
                const WriteActionGuard keys(progress.sendWrites.begin(attempt));
                return readProvider(documentApiProvider).sendDocument(target.id, channel, email, options);
            }();
            auto message = co_await std::move(sending);
            notice = std::move(message);
        }
    } catch (...) {
        failure = std::current_exception();
        progress.sendWrites.failed(attempt, failure);
    }
    if (failure) {
        std::optional<WhatsappFallback> fallback = whatsappFallback(failure);
        // Without a fallback the error goes on to the caller and the channel stays unmarked, so it
        // can be tried again.
        if (!fallback)
            std::rethrow_exception(failure);
        progress.fallback = std::move(fallback);
    } else {
        progress.notices.append(notice);
    }
    // Reached after a success and after a fallback alike; in the fallback case no success notice
    // has been added.
    progress.sentChannels.append(channel);
}

// WhatsApp first, then e-mail.
QCoro::Task<> sendChosen(SendTarget target, std::optional<QString> printTemplateId, ConfigureSendResult chosen,
    std::shared_ptr<SendProgress> progress)
{
    // The channels run one after the other, so a WhatsApp error that is rethrown ends the run
    // before the e-mail is tried. One with a fallback does not.
    if (chosen.whatsapp) {
        // The address-saving option is always false here, and the WhatsApp instance is left out
        // for e-mail below, since each belongs to one channel only.
        DeliveryOptions options { chosen.message, printTemplateId, false, chosen.whatsappInstanceId };
        QCoro::Task<> sending = sendChannel(target, QStringLiteral("whatsapp"), std::nullopt, options, *progress);
        co_await std::move(sending);
    }
    if (chosen.email) {
        DeliveryOptions options { chosen.message, printTemplateId, chosen.saveEmail, std::nullopt };
        QCoro::Task<> sending = sendChannel(target, QStringLiteral("email"), chosen.email, options, *progress);
        co_await std::move(sending);
    }
}

// Saves the PDF for the user, each outcome told over `context`; answers whether it was saved.
QCoro::Task<bool> savePdfForUser(QWidget* context, QPointer<DocumentsPanelState> state, QJsonObject document)
{
    const QPointer<QWidget> guard(context);
    if (!state)
        co_return false;
    const bool prescription = state->isPrescription();
    const QString patientName = state->patientFileName();
    // The name is worked out before the download, while the state is known to exist. A document
    // without a day takes the clinic's current date.
    const std::optional<QDate> day = document_kind::documentDay(document, prescription);
    const QString fileName = pdfFilenameFromTitle(document_kind::fileTitle(document, prescription),
        patientName.isEmpty() ? std::nullopt : std::optional<QString>(patientName),
        day ? *day : readProvider(clinicClockProvider).today());
    try {
        QCoro::Task<QByteArray> reading = pdfOf(state->inputs().patientId, idOf(document), prescription, std::nullopt);
        const QByteArray bytes = co_await std::move(reading);
        // The extension is passed separately, so it is cut off here: "Receita.pdf" becomes
        // "Receita", and the suffix is not doubled.
        const QString base = fileName.endsWith(u".pdf") ? fileName.chopped(4) : fileName;
        co_return saveDownloadOrNotice(guard, bytes, { .name = base, .extension = QStringLiteral(".pdf") }).has_value();
    } catch (...) {
        if (guard)
            AppNotice::info(guard, QStringLiteral("Não foi possível exportar o PDF."));
    }
    co_return false;
}

} // namespace

QCoro::Task<> print(QWidget* context, QPointer<DocumentsPanelState> state, QJsonObject document)
{
    if (!state)
        co_return;
    const QString id = idOf(document);
    const bool prescription = state->isPrescription();
    const QString patientId = state->inputs().patientId;
    PrintPreviewOptions options;
    // The selector is hidden, and the callback below also ignores the template it is given, so the
    // preview always asks for the PDF without one.
    options.showPrintTemplateSelector = false;
    const QString patientName = state->patientFileName();
    if (!patientName.isEmpty())
        options.patientName = patientName;
    options.documentDate = document_kind::documentDay(document, prescription);
    options.downloadTitle = document_kind::fileTitle(document, prescription);
    const QString title = readText(document, u"title");
    // The callback captures plain values rather than the state, so it can fetch the PDF whatever
    // happens to the panel.
    QCoro::Task<> showing = DocumentPrintPreviewDialog::show(
        context,
        [patientId, id, prescription](
            std::optional<QString>) { return pdfOf(patientId, id, prescription, std::nullopt); },
        title.isEmpty() ? QStringLiteral("Documento") : title, options);
    co_await std::move(showing);
}

QCoro::Task<> exportPdf(QWidget* context, QPointer<DocumentsPanelState> state, QJsonObject document)
{
    // The answer is dropped because savePdfForUser() has already told the user about a failure.
    QCoro::Task<bool> saving = savePdfForUser(context, std::move(state), std::move(document));
    co_await std::move(saving);
}

QCoro::Task<> configureAndSend(
    QWidget* context, QPointer<DocumentsPanelState> state, QJsonObject document, std::optional<QString> printTemplateId)
{
    const QPointer<QWidget> guard(context);
    if (!state || idOf(document).isEmpty())
        co_return;
    const QJsonObject patient = state->inputs().patient;
    const bool prescription = state->isPrescription();
    // Trimming comes before the test, so a WhatsApp field holding only spaces falls back to the
    // phone number.
    QString phone = readText(patient, u"whatsapp").trimmed();
    if (phone.isEmpty())
        phone = readText(patient, u"phone").trimmed();
    const QString title = readText(document, u"title");
    const QString name = readText(patient, u"full_name");
    ConfigureSendInputs inputs;
    inputs.documentTitle
        = prescription ? QStringLiteral("Receita") : (title.isEmpty() ? QStringLiteral("Documento") : title);
    inputs.patientName = name.isEmpty() ? QStringLiteral("Paciente") : name;
    inputs.patientEmail = readText(patient, u"email");
    inputs.patientPhone = phone;
    inputs.variableTokens = state->tokens();
    const SendTarget target { state->inputs().patientId, idOf(document), prescription };
    // Shared ownership keeps the record alive for the callback and for the steps after the dialog,
    // and one record spans every submit of this form.
    auto progress = std::make_shared<SendProgress>();
    inputs.send = [target, printTemplateId, progress](ConfigureSendResult chosen) {
        return sendChosen(target, printTemplateId, std::move(chosen), progress);
    };
    QCoro::Task<std::optional<ConfigureSendResult>> asking = showConfigureSendDialog(context, inputs);
    // The result is not needed: the sending happens inside inputs.send while the dialog is open,
    // and progress holds its outcome.
    [[maybe_unused]] const std::optional<ConfigureSendResult> chosen = co_await std::move(asking);
    // Also after a cancel: what the service took before it is told.
    if (!guard)
        co_return;
    for (const QString& notice : std::as_const(progress->notices))
        AppNotice::info(guard, notice);
    // Only a recorded fallback goes further; an ordinary send ends with its notices.
    if (!progress->fallback || !state)
        co_return;
    // The clinic's WhatsApp cannot send: the computer's own opens on the number, with the PDF downloaded.
    const WhatsappFallback fallback = *progress->fallback;
    const bool opened = openOsWhatsapp(fallback.number);
    // The result decides the closing text: unsaved gives the fallback message alone, saved adds
    // that the PDF was downloaded, and the wording also depends on whether WhatsApp opened.
    QCoro::Task<bool> exporting = savePdfForUser(guard, state, document);
    const bool saved = co_await std::move(exporting);
    // An unsaved PDF has said so: nothing claims it was downloaded.
    if (guard && !saved) {
        AppNotice::info(guard, fallback.message);
    } else if (guard) {
        AppNotice::info(guard,
            fallback.message
                + (opened ? QStringLiteral(" Abrimos o WhatsApp do seu aparelho e baixamos o PDF para você anexar.")
                          : QStringLiteral(" Baixamos o PDF para você enviar pelo seu WhatsApp.")));
    }
}

} // namespace oravela::patient_document_actions
