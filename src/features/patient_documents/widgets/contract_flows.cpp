/*
 * Takes a patient's contracts from template to signature: choosing templates, saving edited terms
 * as drafts, previewing, sending a link, signing on the spot, attaching a signed file and signing
 * with a certificate. The public functions start a coroutine if the panel is not busy and return
 * without waiting for it. The coroutines hold the panel in a QPointer and test it after a wait
 * before touching it, because it can be destroyed while a dialog or request is open. Sends and
 * draft saves keep shared progress, so another press in the same form continues where the last one
 * stopped.
 */
#include "features/patient_documents/widgets/contract_flows.h"

#include "core/api/patient_file/patient_contract_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/notices/link_or_notice.h"
#include "features/auth/cloud_authorization.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/patient_documents/in_person_sign_dialog.h"
#include "features/patient_documents/patient_contracts_panel.h"
#include "features/patient_documents/signature_delivery.h"
#include "features/patient_documents/widgets/contract_send_picker_dialog.h"
#include "features/patient_documents/widgets/contract_terms_editor_dialog.h"
#include "features/patient_documents/widgets/signed_document_dialog.h"

#include <QJsonArray>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <stdexcept>

namespace oravela {

namespace {

using Panel = QPointer<PatientContractsPanel>;

// Looked up again at each use, so no coroutine here keeps a reference to the API across a wait.
const PatientContractApi& contractApi() { return readProvider(patientContractApiProvider); }

// The service's own words when it refused with a message (an information), else the failure itself.
void reportFailure(PatientContractsPanel* panel, const QString& context, std::exception_ptr error)
{
    // Rethrowing is how the type held by an exception_ptr is found. A body that is not an object,
    // or a message that is missing, empty or not text, drops out of the block and ends at the
    // error notice, as any other exception type does.
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QString message = failure.body().toObject().value(u"message").toString();
        if (failure.body().isObject() && !message.isEmpty()) {
            AppNotice::info(panel, message);
            return;
        }
    } catch (...) {
    }
    AppNotice::error(panel, errorNotice(context, error));
}

// A write that failed ends the busy state; one whose answer was lost may have been done, so the list is read
// again to show what the service holds.
void reportUnfinished(PatientContractsPanel* panel, const QString& context, std::exception_ptr error)
{
    reportFailure(panel, context, error);
    panel->setBusy(false);
    if (isOutcomeUnknown(error))
        panel->load();
}

// A record without a usable id gives an empty string, not an error.
QString idOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QString nameOf(const QJsonObject& contract)
{
    const QString name = contract.value(u"template_name").toString();
    return name.isEmpty() ? QStringLiteral("Documento") : name;
}

// After a failure part of the way, the list shows what the service already holds, and the user reads
// how far it went, so that trying again does not repeat what is done.
void reportPartial(PatientContractsPanel* panel, qsizetype done, qsizetype total, const QString& what)
{
    // With nothing done there is nothing to warn about, and the failure is reported elsewhere.
    // With 2 of 5 sent, the text reads "2 de 5 documentos já foram enviados antes do erro."
    if (done == 0)
        return;
    AppNotice::warning(
        panel, QStringLiteral("%1 de %2 documentos já foram %3 antes do erro.").arg(done).arg(total).arg(what));
    panel->load();
}

// Has the service prepare signing on the clinic's device and shows the resulting link. True means
// the signing was prepared, even if the panel has closed since; it does not say that the patient
// signed, as the dialog returns nothing.
QCoro::Task<bool> signNow(Panel panel, QStringList ids, QString title)
{
    if (ids.isEmpty() || !panel)
        co_return false;
    panel->setBusy(true);
    QJsonObject reply;
    try {
        std::optional<QCoro::Task<QJsonObject>> task;
        {
            // The guard names the panel as owner while the request is being created and is gone
            // before the wait. The optional lets the task outlive this block.
            const RequestOwnerGuard owner(panel);
            const QString patientId = panel->inputs().patientId;
            // One id goes to the single-contract call; two or more share one batch call and so one
            // reply with one link.
            task.emplace(ids.size() == 1 ? contractApi().signPatientContractInPerson(patientId, ids.first())
                                         : contractApi().batchSignPatientContractsInPerson(patientId, ids));
        }
        auto awaitedReply = co_await std::move(*task);
        reply = std::move(awaitedReply);
    } catch (...) {
        if (panel) {
            reportFailure(panel, QStringLiteral("Erro ao preparar a assinatura"), std::current_exception());
            panel->setBusy(false);
        }
        co_return false;
    }
    if (!panel)
        co_return true;
    const QString signUrl = reply.value(u"sign_url").toString().trimmed();
    // The ticks are cleared once the service has answered. A request that threw has already
    // returned above, so its ticks stay for another try.
    panel->selectedTemplateIds().clear();
    panel->load();
    if (signUrl.isEmpty()) {
        // Without the address there is nothing the patient could open.
        AppNotice::error(panel, QStringLiteral("Erro ao preparar a assinatura: o serviço não devolveu o link."));
        panel->setBusy(false);
        co_return false;
    }
    QCoro::Task<> dialog
        = showInPersonSignDialog(panel, title, signUrl, parseServiceInstant(reply.value(u"expires_at")));
    co_await std::move(dialog);
    if (panel)
        panel->setBusy(false);
    co_return true;
}

// What the sends of one form did across its presses: a retry after a refusal sends only the rest.
struct ContractSending
{
    // Ids the service accepted, in sending order; a later press skips them.
    QStringList sentIds;
    // The text of the latest single send's reply. It lives here so that it survives a refused
    // press and can still go into the final notice.
    QString lastMessage;
    // Filled once the whole list went out; the caller shows it after the form has closed.
    QString notice;
};

// Runs once for each press of the form's send button. A failure leaves as an exception, while
// `progress` keeps what was already accepted.
QCoro::Task<> sendContracts(QString patientId, QStringList ids, bool oneLink, ConfigureSendResult chosen,
    std::shared_ptr<ContractSending> progress)
{
    const ContractRecipient recipient { chosen.email, chosen.whatsapp, chosen.saveEmail };
    const std::optional<QString> instanceId = chosen.whatsappInstanceId;
    // A lone contract takes the loop below even when one link is wanted, since there is nothing to
    // group.
    if (oneLink && ids.size() > 1) {
        QCoro::Task<QJsonObject> sending
            = contractApi().batchSendPatientContracts(patientId, ids, instanceId, recipient);
        const QJsonObject reply = co_await std::move(sending);
        // The batch is one request, so the ids are recorded together after its reply, and a failed
        // batch records none.
        progress->sentIds = ids;
        progress->notice = reply.value(u"message").toString();
        if (progress->notice.isEmpty())
            progress->notice = QStringLiteral("Documentos enviados em um único link.");
        co_return;
    }
    // Copies, not references, across the waits: GCC 12 destroys a reference kept in a coroutine frame.
    for (qsizetype index = 0; index < ids.size(); ++index) {
        const QString id = ids.at(index);
        // If the second of three contracts is refused, the first is already listed: the next press
        // skips it and starts again at the second.
        if (progress->sentIds.contains(id))
            continue;
        QCoro::Task<QJsonObject> sending = contractApi().sendPatientContract(patientId, id, instanceId, recipient);
        const QJsonObject reply = co_await std::move(sending);
        progress->lastMessage = reply.value(u"message").toString();
        progress->sentIds.append(id);
    }
    // Counts every contract of the form, including those sent by an earlier press.
    progress->notice = contractsSentNotice(int(ids.size()), progress->lastMessage);
}

// A plain function that returns the task rather than a coroutine, so it does not hold these
// references across a wait itself.
QCoro::Task<QByteArray> contractPdf(const QString& patientId, const QString& id)
{
    return contractApi().getPatientContractPdf(patientId, id);
}

ConfigureSendInputs sendInputs(const PatientContractsInputs& who, const QStringList& ids, const QString& title)
{
    ConfigureSendInputs inputs { title, who.patientName, who.patientEmail.value_or(QString()),
        who.patientPhone.value_or(QString()), QStringLiteral("Enviar para assinatura"),
        QStringLiteral("O link de assinatura sai pelos canais configurados em Jurídico → Ajustes."), {}, false,
        std::nullopt };
    // A PDF can be requested for a single contract; for several the loader stays unset. The
    // closure copies both ids, since `who` and `ids` belong to the caller.
    if (ids.size() == 1)
        inputs.requestPdf = [patientId = who.patientId, id = ids.first()] { return contractPdf(patientId, id); };
    return inputs;
}

// Asks how the patient will sign, then either signs here or opens the send form. True means the
// signing was prepared or everything was sent; false leaves the caller to treat the contracts as
// still waiting.
QCoro::Task<bool> confirmAndSend(Panel panel, QStringList ids, QString givenTitle)
{
    QCoro::Task<std::optional<SignatureDelivery>> asking = askSignatureDelivery(panel, int(ids.size()));
    const std::optional<SignatureDelivery> delivery = co_await std::move(asking);
    if (!delivery || !panel)
        co_return false;
    // Several contracts are named by their number, so the caller's title, which may be just the
    // first one's name, is used for a single contract.
    const QString title = ids.size() > 1 ? QStringLiteral("%1 documentos").arg(ids.size()) : givenTitle;
    if (*delivery == SignatureDelivery::signNow) {
        QCoro::Task<bool> signing = signNow(panel, ids, title);
        const bool done = co_await std::move(signing);
        co_return done;
    }
    // Shared by the form's send closure and this coroutine: each press adds to it, and it is read
    // here after the form closes.
    auto progress = std::make_shared<ContractSending>();
    ConfigureSendInputs inputs = sendInputs(panel->inputs(), ids, title);
    inputs.sendFailureText = QStringLiteral("Erro ao enviar contrato");
    // The patient, the ids and the one-link choice are fixed when the form opens, so every retry
    // sends the same set the same way even if the panel changes meanwhile.
    inputs.send = [patientId = panel->inputs().patientId, ids, oneLink = panel->sendsInOneLink(), progress](
                      ConfigureSendResult chosen) {
        return sendContracts(patientId, ids, oneLink, std::move(chosen), progress);
    };
    QCoro::Task<std::optional<ConfigureSendResult>> form = showConfigureSendDialog(panel, std::move(inputs));
    const std::optional<ConfigureSendResult> chosen = co_await std::move(form);
    // Without a panel there is nowhere to report, but the caller still learns whether the form was
    // completed.
    if (!panel)
        co_return bool(chosen);
    if (!chosen) {
        // Left part of the way: the list shows what went out, and the ticks stay for another try.
        reportPartial(panel, progress->sentIds.size(), ids.size(), QStringLiteral("enviados"));
        co_return false;
    }
    panel->selectedTemplateIds().clear();
    AppNotice::success(panel, progress->notice);
    // The reload is awaited, so a caller that continues after this finds the list already read
    // again.
    QCoro::Task<> reloading = panel->load();
    co_await std::move(reloading);
    co_return true;
}

// Closing the preview and continuing from it both just end the dialog. The shared flag tells them
// apart, and it is set before accept() so that the waiting coroutine finds it set.
PrintPreviewOptions reviewOptions(const std::shared_ptr<bool>& proceed)
{
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.extraActions.append({ QStringLiteral("Continuar para envio"), QStringLiteral("arrow_forward"), true,
        [proceed](DocumentPrintPreviewDialog& preview) {
            *proceed = true;
            preview.accept();
        } });
    return options;
}

QCoro::Task<bool> reviewAndSend(Panel panel, QStringList ids, QString title)
{
    if (ids.isEmpty() || !panel)
        co_return false;
    // The preview shows one PDF, so several contracts go straight to the question of how to sign.
    if (ids.size() > 1) {
        QCoro::Task<bool> confirming = confirmAndSend(panel, ids, title);
        const bool done = co_await std::move(confirming);
        co_return done;
    }
    auto proceed = std::make_shared<bool>(false);
    const PrintPreviewOptions options = reviewOptions(proceed);
    const QString patientId = panel->inputs().patientId;
    const QString id = ids.first();
    // The loader ignores its print template argument, in line with the selector being switched off
    // in reviewOptions().
    const PdfLoader loader = [patientId, id](std::optional<QString>) { return contractPdf(patientId, id); };
    QCoro::Task<> preview = DocumentPrintPreviewDialog::show(panel, loader, title, options);
    co_await std::move(preview);
    if (!*proceed)
        co_return false;
    if (!panel) {
        // The patient's page closed while the preview was open: the contract waits as a draft, and the
        // user is told where to send it from.
        AppNotice::showOnOverlay(AppOverlay::ofMainWindow(),
            QStringLiteral("Documento salvo como rascunho. Abra o Compliance do paciente para enviar para assinatura."),
            AppNoticeType::warning);
        co_return false;
    }
    {
        QCoro::Task<bool> confirming = confirmAndSend(panel, ids, title);
        const bool done = co_await std::move(confirming);
        co_return done;
    }
}

// The drafts as the service holds them so far, the ids last saved and each draft's own keys: a retry after a
// failure part of the way updates the drafts it already created instead of creating them again, and sends a
// create whose answer was lost under the key it had (keys of one action are numbered per verb and path, so
// they would shift onto the first draft's create).
struct DraftsSaving
{
    // A draft without a contractId has not been created yet; saveDrafts() fills the id in after
    // the create.
    QList<ContractDraft> drafts;
    // Stays empty until one pass has saved every draft.
    QStringList saved;
    // One entry for each draft at the same index. Its size comes from `drafts`, which must
    // therefore be declared first.
    QList<WriteAction> keys = QList<WriteAction>(drafts.size());
};

// Saves every draft in order; a failure part of the way says what was saved before it, and throws for the
// editor to show.
QCoro::Task<> saveDrafts(Panel panel, std::shared_ptr<DraftsSaving> saving, QJsonArray payloads)
{
    // The editor outlives the panel when the record closes under it: nothing is saved, and the editor says so.
    if (!panel)
        throw std::runtime_error("the contracts panel went away");
    const QString patientId = panel->inputs().patientId;
    panel->setBusy(true);
    // Collected afresh on each press: drafts saved by an earlier press are updated again and
    // listed again, so the ids end up in draft order without repeats from before.
    QStringList saved;
    qsizetype done = 0;
    // The loop's index is out of scope in the handler, which needs to know whose keys to renew.
    qsizetype current = 0;
    try {
        for (qsizetype index = 0; index < saving->drafts.size(); ++index) {
            // Payloads and drafts are paired by index, so the editor must hand them over in the
            // order it was given the drafts.
            const QJsonObject payload = payloads.at(index).toObject();
            const std::optional<QString> contractId = saving->drafts.at(index).contractId;
            current = index;
            // The lambda runs at once and returns the started request. The guard thus covers just
            // that call and does not stay in force across the wait, where other work could run
            // under this draft's keys.
            QCoro::Task<QJsonObject> writing = [&] {
                const WriteActionGuard keys(saving->keys.at(index));
                return contractId ? contractApi().updatePatientContract(patientId, *contractId, payload)
                                  : contractApi().createPatientContract(patientId, payload);
            }();
            const QJsonObject reply = co_await std::move(writing);
            if (contractId) {
                saved.append(*contractId);
            } else if (const auto id = jsonIdAsString(reply.value(u"contract").toObject().value(u"id"))) {
                saved.append(*id);
                // From here on a retry updates this draft. If the second of three is refused, the
                // next press updates the first and creates the second and third.
                saving->drafts[index].contractId = *id;
            }
            // The write is settled, so a later save of the same draft must count as a new one and
            // not as a repeat of this one.
            saving->keys[index].renew();
            ++done;
        }
    } catch (...) {
        // Refused, the draft's next try is another write; lost, it keeps its keys.
        if (!isOutcomeUnknown(std::current_exception()))
            saving->keys[current].renew();
        if (panel) {
            reportPartial(panel, done, saving->drafts.size(), QStringLiteral("salvos como rascunho"));
            panel->setBusy(false);
        }
        throw;
    }
    if (panel)
        panel->setBusy(false);
    // Written after the last draft succeeded, so the send that follows never starts from a partly
    // saved list.
    saving->saved = saved;
}

// Opens the editor on the drafts and, if asked, goes on to review and send them. True means the
// drafts were saved, even if the user then left without sending.
QCoro::Task<bool> openTermsEditor(Panel panel, QList<ContractDraft> drafts, bool sendAfter)
{
    if (drafts.isEmpty() || !panel)
        co_return false;
    auto saving = std::make_shared<DraftsSaving>(DraftsSaving { drafts, {} });
    // The editor calls this on each save, and all calls share `saving`, which is how a retry knows
    // the ids and keys of the previous press.
    auto* editor = new ContractTermsEditorDialog(panel, drafts, panel->printTemplates(), sendAfter,
        [panel, saving](QJsonArray payloads) { return saveDrafts(panel, saving, std::move(payloads)); });
    // With the panel as the connection's context, Qt drops the connection when the panel is
    // destroyed.
    QObject::connect(editor, &ContractTermsEditorDialog::printTemplatesReloaded, panel,
        [panel](const JsonList& printTemplates) { panel->setPrintTemplates(printTemplates); });
    QCoro::Task<std::optional<QVariant>> editing = runAppDialog(editor, ContractTermsEditorDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(editing);
    if (!answer || !panel)
        co_return false;
    if (sendAfter) {
        // The ids come from the saves and not from `drafts`, whose copy here still lacks the ids
        // of newly created contracts.
        QCoro::Task<bool> review = reviewAndSend(panel, saving->saved, drafts.first().templateName);
        const bool sent = co_await std::move(review);
        // A completed send has already reloaded the list. If the user stopped short of sending,
        // the reload below makes the new drafts appear.
        if (sent || !panel)
            co_return true;
    } else {
        AppNotice::info(panel, QStringLiteral("Rascunho salvo."));
    }
    co_await panel->load();
    co_return true;
}

// Lets the user tick templates, turns them into drafts and passes those to the editor with sending
// to follow.
QCoro::Task<> runSendPicker(Panel panel)
{
    auto* picker = new ContractSendPickerDialog(
        panel, panel->templates(), panel->selectedTemplateIds(), panel->sendsInOneLink());
    // Ticks are copied to the panel as they change, so dismissing the picker does not lose them.
    QObject::connect(picker, &ContractSendPickerDialog::tickedChanged, panel,
        [panel](const QStringList& ids) { panel->selectedTemplateIds() = ids; });
    QCoro::Task<std::optional<QVariant>> picking = runAppDialog(picker, ContractSendPickerDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(picking);
    if (!answer || !panel)
        co_return;
    const QVariantMap chosen = answer->toMap();
    panel->selectedTemplateIds() = chosen.value(QStringLiteral("ids")).toStringList();
    const bool edit = chosen.value(QStringLiteral("action")).toString() == QLatin1String("edit");
    const QString editId = chosen.value(QStringLiteral("template")).toString();
    QList<ContractDraft> drafts;
    const JsonList templates = panel->templates();
    for (qsizetype index = 0; index < templates.size(); ++index) {
        const QJsonObject termTemplate = templates.at(index);
        const QString id = idOf(termTemplate);
        // Editing takes the one named template; otherwise every ticked one is taken. The order is
        // the panel's and not that of ticking: with A, B and C listed and C then A ticked, the
        // drafts are A, C. No match leaves the list empty, and openTermsEditor() then returns at
        // once.
        if (edit ? id == editId : panel->selectedTemplateIds().contains(id))
            drafts.append(draftFromTemplate(termTemplate));
    }
    QCoro::Task<bool> editing = openTermsEditor(panel, drafts, true);
    co_await std::move(editing);
}

FilePickOptions signedFileOptions()
{
    FilePickOptions options;
    options.extensions
        = { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png") };
    return options;
}

QString juntarTitle() { return QStringLiteral("Juntar assinatura"); }

// Returns one file with content. A cancelled choice, a failed read and an empty file all give
// nullopt, so callers have a single case to stop on.
QCoro::Task<std::optional<ChosenFile>> pickSignedFile(QWidget* context)
{
    const FilePickOptions options = signedFileOptions();
    std::optional<QList<ChosenFile>> files;
    try {
        QCoro::Task<std::optional<QList<ChosenFile>>> picking
            = readProvider(filePickerProvider).pickFiles(context, options);
        auto awaitedFiles = co_await std::move(picking);
        files = std::move(awaitedFiles);
    } catch (...) {
        // The picker told the user why the file could not be read.
        co_return std::nullopt;
    }
    if (!files || files->isEmpty() || files->first().bytes.isEmpty())
        co_return std::nullopt;
    co_return files->first();
}

// Attaches a signed file to a contract that already exists. Both questions come before the busy
// state, so leaving either one needs no clean-up.
QCoro::Task<> uploadSigned(Panel panel, QJsonObject contract)
{
    QCoro::Task<std::optional<ChosenFile>> picking = pickSignedFile(panel);
    const std::optional<ChosenFile> file = co_await std::move(picking);
    if (!file || !panel)
        co_return;
    // No name is offered here, because the contract already has one; attachNew() passes the file's
    // name instead.
    QCoro::Task<std::optional<SignedDocumentDetails>> asking = askSignedDocumentDetails(panel, std::nullopt);
    const std::optional<SignedDocumentDetails> details = co_await std::move(asking);
    if (!details || !panel)
        co_return;
    panel->setBusy(true);
    try {
        const PickedFile picked { file->bytes, file->name };
        const QString patientId = panel->inputs().patientId;
        const QString contractId = idOf(contract);
        // The contract is reported as signed after this returns. If it throws, reportUnfinished()
        // ends the busy state and reloads when the outcome is unknown.
        co_await contractApi().uploadSignedContract(patientId, contractId, picked, details->signedOn);
    } catch (...) {
        if (panel)
            reportUnfinished(panel, QStringLiteral("Erro ao anexar o documento"), std::current_exception());
        co_return;
    }
    if (!panel)
        co_return;
    AppNotice::info(panel, QStringLiteral("Documento anexado. Contrato marcado como assinado."));
    panel->setBusy(false);
    co_await panel->load();
}

// A contract made only to hold the file is removed again when the file did not reach it.
QCoro::Task<> removeEmptyContract(QString patientId, QString contractId)
{
    // A failed removal is swallowed so that the user reads about the upload that failed, which the
    // caller reports next.
    try {
        co_await contractApi().deletePatientContract(patientId, contractId);
    } catch (...) {
    }
}

// Files a signed document that has no contract yet, in two writes: a contract carrying just the
// name, then the upload into it.
QCoro::Task<> attachNew(Panel panel)
{
    QCoro::Task<std::optional<ChosenFile>> picking = pickSignedFile(panel);
    const std::optional<ChosenFile> file = co_await std::move(picking);
    if (!file || !panel)
        co_return;
    QCoro::Task<std::optional<SignedDocumentDetails>> asking = askSignedDocumentDetails(panel, file->name);
    const std::optional<SignedDocumentDetails> details = co_await std::move(asking);
    if (!details || !panel)
        co_return;
    const QString patientId = panel->inputs().patientId;
    panel->setBusy(true);
    std::optional<QString> created;
    // Kept for after the try block, because C++ does not allow co_await inside a handler and the
    // removal below has to be awaited.
    std::exception_ptr error;
    try {
        QJsonObject payload;
        payload.insert(QStringLiteral("template_name"), details->name);
        const QJsonObject reply = co_await contractApi().createPatientContract(patientId, payload);
        created = jsonIdAsString(reply.value(u"contract").toObject().value(u"id"));
        // Without an id the upload has no target, so this is treated as a failure, with nothing
        // recorded to remove.
        if (!created)
            throw PlainFailure(QStringLiteral("O serviço não devolveu o contrato criado."));
        const PickedFile picked { file->bytes, file->name };
        co_await contractApi().uploadSignedContract(patientId, *created, picked, details->signedOn);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // An upload whose answer was lost may have reached the contract: it stays, and the list shows it.
        const bool unknown = isOutcomeUnknown(error);
        // A refused upload removes the contract made for it. If the create itself failed,
        // `created` is empty and there is nothing to remove.
        if (created && !unknown) {
            QCoro::Task<> removal = removeEmptyContract(patientId, *created);
            co_await std::move(removal);
        }
        if (panel)
            reportUnfinished(panel, QStringLiteral("Erro ao anexar o documento"), error);
        co_return;
    }
    if (!panel)
        co_return;
    AppNotice::info(panel, QStringLiteral("Documento anexado ao Compliance."));
    panel->setBusy(false);
    co_await panel->load();
}

// Built outside the coroutines: the compiler refuses string literals in braced lists inside them.
QList<AppChoiceOption> juntarOptions()
{
    return {
        { QStringLiteral("upload"), AppIconKind::upload, QStringLiteral("Fazer upload de arquivo"),
            QStringLiteral("O paciente assinou no papel e a clínica digitalizou.") },
        { QStringLiteral("sign"), AppIconKind::draw, QStringLiteral("Assinar na hora"),
            QStringLiteral("Entrega o tablet da clínica para o paciente assinar.") },
    };
}

// Offers two ways to add a signature to one contract: a scanned file, or signing now on the
// clinic's device.
QCoro::Task<> runJuntar(Panel panel, QJsonObject contract)
{
    QCoro::Task<std::optional<QVariant>> asking = showAppChoiceDialog(panel, juntarOptions(), QString(), juntarTitle());
    const std::optional<QVariant> choice = co_await std::move(asking);
    if (!choice || !panel)
        co_return;
    // The values are those set in juntarOptions(). Any answer other than "upload" leads to
    // signing, so a third option would need its own branch.
    if (choice->toString() == QLatin1String("upload")) {
        QCoro::Task<> upload = uploadSigned(panel, contract);
        co_await std::move(upload);
    } else {
        const QStringList ids { idOf(contract) };
        const QString title = nameOf(contract);
        QCoro::Task<bool> signing = signNow(panel, ids, title);
        co_await std::move(signing);
    }
}

} // namespace

// The returned task is dropped on purpose: a QCoro coroutine starts at once and keeps running
// without it. The panel must not be null, as it is used before the QPointer is made.
void openSendPicker(PatientContractsPanel* panel)
{
    if (!panel->isBusy())
        runSendPicker(Panel(panel));
}

namespace {

// The result stands on its own: the address goes to the clipboard as a convenience, and the notice and
// the reload follow whether or not the copy worked.
// The service's words (else `done`), the signer and, for a cloud signature, whether its structure was
// checked; the signed file's address is offered, the notice never depending on the clipboard.
void reportCertificateSignature(PatientContractsPanel* panel, const QJsonObject& reply, const QString& done)
{
    const QString address = reply.value(u"signed_pdf_download_url").toString();
    // The caller's text is used when the reply has no message string.
    QStringList parts { reply.value(u"message").toString(done) };
    const QString signer = reply.value(u"signer_info").toObject().value(u"name").toString().trimmed();
    if (!signer.isEmpty())
        parts.append(signer);
    // Without this object in the reply nothing is said about validation. With it, just a JSON true
    // counts as checked; a missing or different `valid` reads as pending.
    if (reply.value(u"iti_validation").isObject())
        parts.append(reply.value(u"iti_validation").toObject().value(u"valid") == QJsonValue(true)
                ? QStringLiteral("estrutura PAdES ok")
                : QStringLiteral("validação local pendente"));
    AppNoticeOptions options;
    if (!address.isEmpty()) {
        // A copy that fails merely leaves out "URL copiada"; the button to open the address is
        // offered either way.
        if (copyToClipboard(address, panel))
            parts.append(QStringLiteral("URL copiada"));
        options.actionLabel = QStringLiteral("Abrir");
        // The action may be pressed after the panel is gone, so it holds a QPointer and does
        // nothing in that case.
        options.onAction = [panel = QPointer<PatientContractsPanel>(panel), address] {
            if (panel)
                openLinkOrNotice(panel, address);
        };
    }
    AppNotice::success(panel, parts.join(QStringLiteral(" · ")), options);
}

// The service signs with a certificate (the A1 it keeps, or the VIDaaS session); the list reloads after.
struct CertificateSigning
{
    // Chooses the request: true signs through VIDaaS, false with the A1 certificate.
    bool cloud = false;
    QString failedText;
    // Shown on success when the service sends no message of its own.
    QString doneText;
};

// Shared by both certificate paths. The panel is used before any wait, so callers must check it
// just before calling.
QCoro::Task<> signWithCertificate(Panel panel, QJsonObject contract, CertificateSigning signing)
{
    panel->setBusy(true);
    const QString contractId = idOf(contract);
    const QString patientId = panel->inputs().patientId;
    QJsonObject reply;
    std::exception_ptr error;
    try {
        std::optional<QCoro::Task<QJsonObject>> request;
        if (signing.cloud)
            request.emplace(contractApi().signPatientContractVidaas(contractId, patientId));
        else
            request.emplace(contractApi().signPatientContractLocal(contractId, patientId));
        auto awaitedReply = co_await std::move(*request);
        reply = std::move(awaitedReply);
    } catch (...) {
        // Held until the panel has been checked; if it is gone, success and failure both end
        // silently.
        error = std::current_exception();
    }
    if (!panel)
        co_return;
    if (error) {
        reportUnfinished(panel, signing.failedText, error);
        co_return;
    }
    reportCertificateSignature(panel, reply, signing.doneText);
    panel->setBusy(false);
    co_await panel->load();
}

// Asks for confirmation, naming the contract, before the service is told to sign. Blank names show
// as "Contrato".
QCoro::Task<> runLocalA1(Panel panel, QJsonObject contract)
{
    const QString name = contract.value(u"template_name").toString().trimmed();
    QCoro::Task<bool> asking = showLocalA1SignDialog(panel, name.isEmpty() ? QStringLiteral("Contrato") : name);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !panel)
        co_return;
    QCoro::Task<> signing = signWithCertificate(panel, contract,
        { false, QStringLiteral("Erro ao assinar contrato com certificado A1"),
            QStringLiteral("Contrato assinado com certificado A1") });
    co_await std::move(signing);
}

// BirdID never authorises this program (the authorization step tells the user so); VIDaaS signs with the
// session the service holds for the user.
QCoro::Task<> runCloudSign(Panel panel, QJsonObject contract, bool birdId)
{
    // Checked before authorization, so the user is not led through a sign-in that the server has
    // no settings for.
    if (!panel->cloudConfig(birdId)) {
        AppNotice::info(panel,
            birdId ? QStringLiteral("BirdID não está configurado no servidor.")
                   : QStringLiteral("VIDaaS não está configurado no servidor."));
        co_return;
    }
    QCoro::Task<std::optional<CloudAuthorization>> asking = acquireCloudAuthorization(panel.data(), birdId);
    const std::optional<CloudAuthorization> authorised = co_await std::move(asking);
    // With birdId set the flow ends here whatever the authorization returned, so the signing below
    // runs for VIDaaS alone.
    if (!authorised || !panel || birdId)
        co_return;
    QCoro::Task<> signing = signWithCertificate(panel, contract,
        { true, QStringLiteral("Erro ao assinar contrato com VIDaaS"),
            QStringLiteral("Contrato assinado com VIDaaS") });
    co_await std::move(signing);
}

// Edits one saved contract and stops at the draft. draftFromContract() supplies the draft, and
// `false` skips the send.
QCoro::Task<> runEdit(Panel panel, QJsonObject contract)
{
    const QList<ContractDraft> drafts { draftFromContract(contract) };
    QCoro::Task<bool> editing = openTermsEditor(panel, drafts, false);
    co_await std::move(editing);
}

} // namespace

// Does nothing, without a notice, if the panel is busy or the contract is no longer a draft.
void editContract(PatientContractsPanel* panel, const QJsonObject& contract)
{
    if (!panel->isBusy() && contractIsDraft(contract))
        runEdit(Panel(panel), contract);
}

// Starts at the preview, since one id is passed. As with editing, a contract past the draft stage
// is ignored.
void sendForSignature(PatientContractsPanel* panel, const QJsonObject& contract)
{
    if (!panel->isBusy() && contractIsDraft(contract))
        reviewAndSend(Panel(panel), QStringList { idOf(contract) }, nameOf(contract));
}

// Unlike editing and sending, this makes no draft check, so a contract in another state gets the
// choice too.
void showJuntarDialog(PatientContractsPanel* panel, const QJsonObject& contract)
{
    if (!panel->isBusy())
        runJuntar(Panel(panel), contract);
}

void signWithLocalA1(PatientContractsPanel* panel, const QJsonObject& contract)
{
    if (!panel->isBusy())
        runLocalA1(Panel(panel), contract);
}

// Takes no contract, because the flow creates its own once the file and its details are known.
void attachSignedDocument(PatientContractsPanel* panel)
{
    if (!panel->isBusy())
        attachNew(Panel(panel));
}

// `birdId` picks the provider: true for BirdID, false for VIDaaS.
void signWithCloudCertificate(PatientContractsPanel* panel, const QJsonObject& contract, bool birdId)
{
    if (!panel->isBusy())
        runCloudSign(Panel(panel), contract, birdId);
}

} // namespace oravela
