/*
 * Runs the document side of a prescription as coroutines: an action reads the id from the
 * prescription's JSON, awaits a dialog or a request, and reports through notices on the panel.
 * Members are touched after an await only once a QPointer shows that the object still lives.
 * Sending is driven by a dialog that calls back into sendChosen, and a shared SendProgress carries
 * what was sent beyond the dialog's closing. A1 and cloud signing meet in finishSigning on success
 * and in signingFailed on error; requestSignature goes its own way and joins them at
 * showSignedPdf.
 */
#include "features/prescriptions/widgets/prescription_document_actions.h"

#include "core/api/patient/patient_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/api/request_failure.h"
#include "core/api/signature/signature_api.h"
#include "core/api/whatsapp/whatsapp_fallback.h"
#include "core/api/write_action.h"
#include "core/async/held_keys.h"
#include "core/auth/auth_notifier.h"
#include "core/desktop/service_link.h"
#include "core/diagnostics/error_message.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/pdf/pdf_file_name.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/cloud_authorization.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/document_variables.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/patient_documents/ready_document_side_panel.h"
#include "features/patient_documents/send_progress.h"
#include "features/prescriptions/models/prescription_record.h"
#include "features/prescriptions/models/prescription_texts.h"
#include "features/prescriptions/widgets/prescription_signature_request_dialog.h"

#include <QPointer>

namespace oravela {

namespace {

// A failed request becomes its text, a lost answer says the signature may be done; anything else is a
// fault of the program and goes on to be reported.
QString requestFailureText(std::exception_ptr error, const QString& fallback)
{
    // Rethrowing is the way to test the type behind an exception_ptr. Only RequestFailure is
    // caught, so any other exception leaves this function and reaches whoever awaits the action.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure&) {
    }
    return writeFailureText(error, fallback);
}

// Keeps "no object" apart from "empty object": toObject() on a null or a text would give an empty
// object that looks like a real one without fields.
std::optional<QJsonObject> objectOrNone(const QJsonValue& value)
{
    return value.isObject() ? std::optional(value.toObject()) : std::nullopt;
}

// One channel. A WhatsApp message the clinic cannot send counts as handled: the computer's WhatsApp completes
// it once the form closed.
QCoro::Task<> sendChannel(QString patientId, QString prescriptionId, QString channel, ConfigureSendResult chosen,
    std::shared_ptr<SendProgress> progress)
{
    // The same progress serves every call made from one dialog. If WhatsApp went through and the
    // e-mail failed, a further call returns here for WhatsApp and sends only the e-mail, so the
    // patient gets no second message.
    if (progress->sentChannels.contains(channel))
        co_return;
    // Choices that belong to the other channel stay unset, so both the attempt and the request
    // carry only what concerns this one.
    const bool byEmail = channel == u"email";
    DeliveryOptions options;
    options.message = chosen.message;
    options.saveEmail = byEmail && chosen.saveEmail;
    if (!byEmail)
        options.whatsappInstanceId = chosen.whatsappInstanceId;
    const std::optional<QString> email = byEmail ? chosen.email : std::nullopt;
    std::exception_ptr failure;
    // Worked out once, before the try, because begin() and failed() must be given the same
    // attempt.
    const QString attempt = SendProgress::attemptOf(channel, email, options);
    try {
        // The guard lives only inside this lambda. A QCoro task runs eagerly to its first
        // suspension, so sendPrescription is called under the guard, and the guard is gone before
        // the co_await below suspends and lets other code run on this thread.
        QCoro::Task<void> sending = [&] {
            const WriteActionGuard keys(progress->sendWrites.begin(attempt));
            return readProvider(prescriptionApiProvider)
                .sendPrescription(patientId, prescriptionId, channel, email, options);
        }();
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
        progress->sendWrites.failed(attempt, failure);
    }
    // A failure with a fallback counts as handled and is kept for configureAndSend. Any other is
    // thrown on before the channel is recorded, so a later call tries that channel again.
    if (failure) {
        std::optional<WhatsappFallback> fallback = whatsappFallback(failure);
        if (!fallback)
            std::rethrow_exception(failure);
        progress->fallback = std::move(fallback);
    } else {
        // Collected rather than shown: configureAndSend shows the notices once the dialog has
        // closed, including those of a send whose other channel failed.
        progress->notices.append(byEmail ? QStringLiteral("Prescrição enviada por e-mail")
                                         : QStringLiteral("Prescrição enviada por WhatsApp"));
    }
    // Reached after a success and after a fallback, never after a rethrown failure.
    progress->sentChannels.append(channel);
}

// WhatsApp first, then e-mail.
QCoro::Task<> sendChosen(
    QString patientId, QString prescriptionId, ConfigureSendResult chosen, std::shared_ptr<SendProgress> progress)
{
    // The channels run one after the other, and an exception from WhatsApp ends the coroutine
    // here. With both chosen, the e-mail is then not attempted until sendChosen is called again.
    if (chosen.whatsapp) {
        QCoro::Task<> sending = sendChannel(patientId, prescriptionId, QStringLiteral("whatsapp"), chosen, progress);
        co_await std::move(sending);
    }
    // The address being present is what selects this channel; there is no separate flag as there
    // is for WhatsApp.
    if (chosen.email) {
        QCoro::Task<> sending = sendChannel(patientId, prescriptionId, QStringLiteral("email"), chosen, progress);
        co_await std::move(sending);
    }
}

} // namespace

PrescriptionDocumentActions::PrescriptionDocumentActions(PrescriptionPanelContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

// Makes no request of its own: the dialog gets a loader and fetches the PDF through it.
QCoro::Task<> PrescriptionDocumentActions::previewPdf(QJsonObject prescription)
{
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id || !panel())
        co_return;
    PrintPreviewOptions options;
    // The loader ignores the template it is given, so a choice of template would change nothing.
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    options.patientName = m_context.patientName;
    options.documentDate = prescriptionDate(prescription);
    // The panel renders the prescription with the service's own template.
    PdfLoader loader = [patientId = m_context.patientId, id = *id](std::optional<QString>) {
        // The loader holds both ids by value and not this object, so it can still be called after
        // the object is gone.
        return readProvider(prescriptionApiProvider).getPrescriptionPdf(patientId, id);
    };
    QCoro::Task<> preview
        = DocumentPrintPreviewDialog::show(panel(), std::move(loader), prescriptionTitle(prescription), options);
    co_await std::move(preview);
}

// Shared by the download action and by sendFromComputer, which words its notice by the answer.
// True means that saveAndOpen completed, even if the file did not open; false covers a missing id,
// an object destroyed during the download, and an error, which is the only one of these to show a
// notice.
QCoro::Task<bool> PrescriptionDocumentActions::exportPdf(QJsonObject prescription)
{
    // The coroutine's frame can outlive the object. If the panel is destroyed during an await,
    // this pointer becomes null, and the checks after each await keep members from being used.
    QPointer<PrescriptionDocumentActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id)
        co_return false;
    try {
        QCoro::Task<QByteArray> request
            = readProvider(prescriptionApiProvider).getPrescriptionPdf(m_context.patientId, *id);
        const QByteArray bytes = co_await std::move(request);
        if (!self)
            co_return false;
        // A controlled prescription is saved under this fixed title instead of its own.
        const QString title = isControlledPrescription(prescription)
            ? QStringLiteral("Receituário de controle especial")
            : prescriptionTitle(prescription);
        // The file name needs a day, so a prescription without a date takes the clinic's today.
        const QDate day = prescriptionDate(prescription).value_or(readProvider(clinicClockProvider).today());
        const QString fileName = pdfFilenameFromTitle(title, m_context.patientName, day);
        QCoro::Task<SavedDownload> saving = readProvider(pdfFileActionsProvider).saveAndOpen(bytes, fileName);
        const SavedDownload saved = co_await std::move(saving);
        // An opened file speaks for itself; one that did not open is said where it is.
        if (self && !saved.openFailure.isEmpty())
            AppNotice::warning(
                panel(), QStringLiteral("PDF salvo em ") + saved.path + QStringLiteral(". ") + saved.openFailure);
        // Also reached when the object went away during the save: the file exists all the same,
        // only the warning is left out.
        co_return true;
    } catch (...) {
        if (self)
            AppNotice::error(panel(), errorNotice(QStringLiteral("Erro ao gerar PDF"), std::current_exception()));
    }
    // Reached only from the catch above, as the try block returns on its other ways out.
    co_return false;
}

void PrescriptionDocumentActions::copyVerificationLink(const QJsonObject& prescription)
{
    // Trimmed first, so a link made only of spaces counts as missing.
    const QString link = readText(prescription, u"verification_url").trimmed();
    if (link.isEmpty()) {
        AppNotice::info(
            panel(), QStringLiteral("Esta receita ainda não tem link. Gere o PDF uma vez e tente de novo."));
        return;
    }
    // The notice claims a copy only when copyToClipboard reports one.
    if (copyToClipboard(link, panel())) {
        AppNotice::info(panel(),
            QStringLiteral("Link copiado. O paciente abre e baixa a receita com os 3 últimos números do CPF dele."));
    }
}

// Works in three stages: read the patient, let the dialog send through its callback, then tell the
// outcome from progress after it closes.
QCoro::Task<> PrescriptionDocumentActions::configureAndSend(QJsonObject prescription)
{
    QPointer<PrescriptionDocumentActions> self(this);
    // Checked before anything is loaded, and relied on below, where the id is dereferenced to
    // build the callback. The prescription is this coroutine's own copy and does not change in
    // between.
    if (!prescriptionId(prescription))
        co_return;
    QJsonObject patient;
    try {
        QCoro::Task<QJsonObject> loading = readProvider(patientApiProvider).getPatient(m_context.patientId);
        auto awaitedPatient = co_await std::move(loading);
        patient = std::move(awaitedPatient);
    } catch (...) {
        if (self) {
            AppNotice::error(
                panel(), errorNotice(QStringLiteral("Falha ao carregar o paciente"), std::current_exception()));
        }
        co_return;
    }
    // The panel is tested apart from the object because it is a QPointer of its own, and the
    // dialog needs it as its context.
    if (!self || !panel())
        co_return;
    // The WhatsApp number wins and the general phone only fills in. A whatsapp of two spaces trims
    // to empty, so phone is read; if both are blank the dialog gets an empty number.
    QString phone = readText(patient, u"whatsapp").trimmed();
    if (phone.isEmpty())
        phone = readText(patient, u"phone").trimmed();
    // This refers to state held by the auth provider. It is used only up to buildTokens, with no
    // await in between; to use it after the dialog, take a copy.
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    const std::optional<QJsonObject> clinic = user ? objectOrNone(user->value(u"tenant")) : std::nullopt;
    ConfigureSendInputs inputs;
    inputs.documentTitle = QStringLiteral("Receita");
    inputs.patientName = readText(patient, u"full_name", QStringLiteral("Paciente"));
    inputs.patientEmail = readText(patient, u"email");
    inputs.patientPhone = phone;
    inputs.variableTokens
        = document_variables::buildTokens(clinic, user, patient, readProvider(clinicClockProvider).now());
    // Shared between this coroutine and the callback, so what a send records in it can be read
    // here after the dialog has returned.
    auto progress = std::make_shared<SendProgress>();
    // Captures values and the shared progress, not this object, so a send under way does not
    // depend on the panel's actions staying alive.
    inputs.send = [patientId = m_context.patientId, id = *prescriptionId(prescription), progress](
                      ConfigureSendResult chosen) { return sendChosen(patientId, id, std::move(chosen), progress); };
    QCoro::Task<std::optional<ConfigureSendResult>> asking = showConfigureSendDialog(panel(), std::move(inputs));
    // The dialog's answer is deliberately not used: progress tells what really went out, whichever
    // way the dialog was closed.
    [[maybe_unused]] const std::optional<ConfigureSendResult> chosen = co_await std::move(asking);
    // Also after a cancel: what the service took before it is told.
    if (!self || !panel())
        co_return;
    for (const QString& notice : std::as_const(progress->notices))
        AppNotice::info(panel(), notice);
    // Comes after the notices, so an e-mail that did go out is told before the chat and the PDF
    // are dealt with.
    if (progress->fallback) {
        QCoro::Task<> completing = sendFromComputer(prescription, *progress->fallback);
        co_await std::move(completing);
    }
}

// The clinic's WhatsApp cannot send it: the computer's WhatsApp opens and the PDF is saved to attach.
QCoro::Task<> PrescriptionDocumentActions::sendFromComputer(QJsonObject prescription, WhatsappFallback fallback)
{
    QPointer<PrescriptionDocumentActions> self(this);
    const QString chat = whatsappChatUrl(fallback.number);
    // Remembered for the notice at the end: it decides whether the text says that WhatsApp was
    // opened or only that the PDF was downloaded.
    const bool opened = openServiceLink(chat);
    QCoro::Task<bool> exporting = exportPdf(prescription);
    const bool saved = co_await std::move(exporting);
    // An unsaved PDF has said so: nothing claims it was downloaded.
    if (self && !saved) {
        AppNotice::info(panel(), fallback.message);
    } else if (self) {
        AppNotice::info(panel(),
            fallback.message
                + (opened ? QStringLiteral(" Abrimos o WhatsApp do seu aparelho e baixamos o PDF para você anexar.")
                          : QStringLiteral(" Baixamos o PDF para você enviar pelo seu WhatsApp.")));
    }
}

// Asks for confirmation, has the service sign, then hands the reply to finishSigning. Nothing is
// requested when the user declines or the object is gone.
QCoro::Task<> PrescriptionDocumentActions::signWithLocalA1(QJsonObject prescription)
{
    QPointer<PrescriptionDocumentActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id || !panel())
        co_return;
    QCoro::Task<bool> asking = showLocalA1SignDialog(panel(), QStringLiteral("Receita"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self)
        co_return;
    QJsonObject reply;
    try {
        QCoro::Task<QJsonObject> signing
            = readProvider(signatureApiProvider).signPrescriptionLocal(m_context.patientId, *id);
        auto awaitedReply = co_await std::move(signing);
        reply = std::move(awaitedReply);
    } catch (...) {
        // signingFailed may itself throw, for an error that is not a failed request; the exception
        // then leaves the coroutine from here.
        if (self)
            signingFailed(std::current_exception(), QStringLiteral("Falha ao assinar"));
        co_return;
    }
    if (!self)
        co_return;
    QCoro::Task<> finishing
        = finishSigning(prescription, reply, QStringLiteral("Prescrição assinada com certificado A1"));
    co_await std::move(finishing);
}

QCoro::Task<> PrescriptionDocumentActions::signWithCloud(QJsonObject prescription, bool birdId)
{
    QPointer<PrescriptionDocumentActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id)
        co_return;
    // Goes into every text of this method, so the notices name the service that was chosen.
    const QString provider = birdId ? QStringLiteral("BirdID") : QStringLiteral("VIDaaS");
    const std::optional<QJsonObject> config = m_context.cloudConfig(birdId);
    // The comparison is strict: only a JSON true passes. A missing key, the text "true" or the
    // number 1 all count as not configured, and so does a configuration that could not be read.
    if (!config || config->value(u"pades_available") != QJsonValue(true)) {
        AppNotice::info(panel(), provider + QStringLiteral(" não está configurado no servidor."));
        co_return;
    }
    QCoro::Task<std::optional<CloudAuthorization>> authorizing = acquireCloudAuthorization(panel(), birdId);
    const std::optional<CloudAuthorization> authorization = co_await std::move(authorizing);
    // Only the presence of an authorization matters here; its content is not passed to the signing
    // call. Without one the method ends quietly.
    if (!authorization || !self)
        co_return;
    QJsonObject reply;
    try {
        const SignatureApi& signatures = readProvider(signatureApiProvider);
        QCoro::Task<QJsonObject> signing = birdId ? signatures.signPrescriptionBirdId(m_context.patientId, *id)
                                                  : signatures.signPrescriptionVidaas(m_context.patientId, *id);
        auto awaitedReply = co_await std::move(signing);
        reply = std::move(awaitedReply);
    } catch (...) {
        if (self)
            signingFailed(std::current_exception(), QStringLiteral("Erro ao assinar receita com ") + provider);
        co_return;
    }
    if (!self)
        co_return;
    QCoro::Task<> finishing = finishSigning(prescription, reply, QStringLiteral("Prescrição assinada com ") + provider);
    co_await std::move(finishing);
}

// A signing whose answer was lost may be done: the list read again shows whether it is.
void PrescriptionDocumentActions::signingFailed(std::exception_ptr error, const QString& fallback)
{
    // The text is worked out first. An error that is not a RequestFailure is thrown from this
    // line, so neither the notice nor the reload follows.
    AppNotice::info(panel(), requestFailureText(error, fallback));
    if (isOutcomeUnknown(error))
        m_context.reload();
}

// A signing that gives no PDF back (or one that is not valid base64) still counts: only the preview is
// skipped.
QCoro::Task<> PrescriptionDocumentActions::finishSigning(QJsonObject prescription, QJsonObject reply, QString notice)
{
    // Notice and reload run before the first await, directly after the caller's own check of the
    // object, so none is needed here. The reload also precedes the preview, which may stay open
    // for long.
    AppNotice::info(panel(), notice);
    m_context.reload();
    const std::optional<QByteArray> pdf = signedPdfOf(reply);
    if (!pdf)
        co_return;
    QCoro::Task<> showing = showSignedPdf(*pdf, prescription);
    co_await std::move(showing);
}

// Reads who can sign, lets the user ask one of them through a form, and opens the PDF at once if
// the reply says it is already signed.
QCoro::Task<> PrescriptionDocumentActions::requestSignature(QJsonObject prescription)
{
    QPointer<PrescriptionDocumentActions> self(this);
    const std::optional<QString> id = prescriptionId(prescription);
    if (!id)
        co_return;
    // A second press while the signers are on their way starts nothing; once the form is up, it is modal.
    std::optional<HeldKeys::Hold> hold = m_askingSignature.take(*id);
    // The hold is a local value, so each early return until its reset gives the id up again and a
    // failed read can be retried.
    if (!hold)
        co_return;
    JsonList signers;
    try {
        QCoro::Task<JsonList> loading
            = readProvider(signatureApiProvider).getPrescriptionSigners(m_context.patientId, *id);
        auto awaitedSigners = co_await std::move(loading);
        signers = std::move(awaitedSigners);
    } catch (...) {
        if (self)
            AppNotice::error(panel(), QStringLiteral("Não foi possível carregar os médicos."));
        co_return;
    }
    if (!self || !panel())
        co_return;
    // The form is not opened without signers; the notice tells how a professional becomes one.
    if (signers.isEmpty()) {
        AppNotice::info(panel(),
            QStringLiteral("Nenhum médico com certificado e delegação ativada. O médico ativa em Meu perfil → "
                           "Delegação de assinatura."));
        co_return;
    }
    // Given up before the form is awaited. Otherwise it would last until the coroutine ends,
    // through the form and the preview of the signed PDF.
    hold.reset();
    QCoro::Task<std::optional<QJsonObject>> asking
        = requestPrescriptionSignatureWith(panel(), m_context.patientId, *id, signers);
    const std::optional<QJsonObject> reply = co_await std::move(asking);
    if (!reply || !self)
        co_return;
    // The service's own message is preferred; the fixed text stands in when it is missing or
    // blank.
    const QString message = readText(*reply, u"message").trimmed();
    AppNotice::info(panel(), message.isEmpty() ? QStringLiteral("Solicitação enviada.") : message);
    // A reply without a request gives an empty object here, so the status is not "signed" and the
    // method ends after the notice.
    const QJsonObject request = reply->value(u"request").toObject();
    const std::optional<QString> requestId = jsonIdAsString(request.value(u"id"));
    // A request still waiting for the professional leaves the list as it is.
    if (readText(request, u"status") != u"signed" || !requestId)
        co_return;
    // Stays empty when the fetch fails with a RequestFailure, which the check after the reload
    // takes as nothing to show.
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> fetching = readProvider(signatureApiProvider).getSignedPrescriptionPdf(*requestId);
        auto awaitedBytes = co_await std::move(fetching);
        bytes = std::move(awaitedBytes);
    } catch (const RequestFailure&) {
        // Signed all the same; there is only no PDF to show.
    }
    if (!self)
        co_return;
    // Comes before the check for an empty PDF, since the list has to show the signature even when
    // there is no file to preview.
    m_context.reload();
    if (bytes.isEmpty())
        co_return;
    QCoro::Task<> showing = showSignedPdf(bytes, prescription);
    co_await std::move(showing);
}

QCoro::Task<> PrescriptionDocumentActions::showSignedPdf(QByteArray bytes, QJsonObject prescription)
{
    if (!panel())
        co_return;
    // Left empty when the user may not manage or the id is missing; showSigned then gets no side
    // panel to build.
    std::function<QWidget*(const PrintPreviewFileActions&)> sidePanel;
    const std::optional<QString> id = prescriptionId(prescription);
    if (id && m_context.canManage) {
        // A factory rather than a widget, because the print and save actions belong to the preview
        // and are known only when it calls this. It captures values only, and the widget it
        // creates has no parent yet: it passes to the caller.
        sidePanel = [patientId = m_context.patientId, id = *id, title = prescriptionTitle(prescription)](
                        const PrintPreviewFileActions& actions) -> QWidget* {
            ReadyDocumentInputs inputs;
            inputs.patientId = patientId;
            inputs.documentId = id;
            inputs.isPrescription = true;
            inputs.onPrint = actions.print;
            inputs.onSave = actions.save;
            inputs.documentTitle = title;
            return new ReadyDocSidePanel(std::move(inputs));
        };
    }
    QCoro::Task<> preview = DocumentPrintPreviewDialog::showSigned(panel(), bytes, m_context.patientName,
        std::move(sidePanel), prescriptionTitle(prescription), prescriptionDate(prescription));
    co_await std::move(preview);
}

} // namespace oravela

#include "moc_prescription_document_actions.cpp"
