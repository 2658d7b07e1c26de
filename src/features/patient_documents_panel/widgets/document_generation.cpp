/*
 * Drives a stored record through its dialogs as one long coroutine, run(), which awaits each step
 * and picks the next one from flags on a shared GenerationRun. The dialogs' callbacks write the
 * user's decisions into that object (signature, certificate, date, discard), and run() reads them
 * after the await. Without a signature there is a single final preview; otherwise the preview and
 * the ready dialog alternate until the user leaves or discards. The ending has a fixed order: the
 * draft question, the discard, then the history refresh. Printing and saving publish in the
 * background through the same object, so the ending waits for that request first. The owner and
 * its widgets may be destroyed during an await, which is why QPointers are tested again
 * afterwards.
 */
#include "features/patient_documents_panel/widgets/document_generation.h"

#include "core/api/document/document_api.h"
#include "core/api/prescription/prescription_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/patient_documents/ready_document_side_panel.h"
#include "features/patient_documents_panel/models/document_kind.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/certificate_cards.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

namespace oravela {

namespace {

// The strings are taken by value so that the coroutine frame owns them while the request is in
// flight. A prescription is addressed by patient and id, any other document by id alone.
QCoro::Task<QByteArray> recordPdf(
    QString patientId, QString id, bool prescription, std::optional<QString> printTemplate)
{
    if (prescription) {
        QCoro::Task<QByteArray> reading
            = readProvider(prescriptionApiProvider).getPrescriptionPdf(patientId, id, printTemplate);
        co_return co_await std::move(reading);
    }
    QCoro::Task<QByteArray> reading = readProvider(documentApiProvider).getDocumentPdf(id, printTemplate);
    co_return co_await std::move(reading);
}

// The ready dialog's file waits for a signature still running at the provider: it shows the signed one.
QCoro::Task<QByteArray> readyPdf(
    std::optional<SharedResult<bool>> pending, QString patientId, QString id, bool prescription)
{
    // A refusal was told by the signature and leaves the unsigned file; an unexpected failure is the load's.
    if (pending) {
        QCoro::Task<bool> waiting = pending->wait();
        co_await std::move(waiting);
    }
    QCoro::Task<QByteArray> reading = recordPdf(patientId, id, prescription, std::nullopt);
    co_return co_await std::move(reading);
}

// "Descartar e corrigir": the record goes and its text comes back to the composer once the dialog closes.
PrintPreviewAction discardAction(const std::shared_ptr<GenerationRun>& run)
{
    return { .label = QStringLiteral("Descartar e corrigir"),
        .icon = QStringLiteral("edit"),
        .run =
            [run](DocumentPrintPreviewDialog& dialog) {
                // Set before reject(), because the coroutine waiting on the dialog reads the flag
                // once it closes. Nothing is deleted here: discardAndEdit() does that at the end
                // of run().
                run->discardRequested = true;
                dialog.reject();
            },
        .textButton = true };
}

// For display only: 5 March 2024 becomes "05/03/2024". The service is sent the ISO form,
// "2024-03-05", built separately in changeDate().
QString dateText(const QDate& day) { return day.toString(QStringLiteral("dd/MM/yyyy")); }

// The date the service holds for the record; none when it cannot be read.
QCoro::Task<std::optional<QDate>> storedDay(QString patientId, QString id, bool prescription)
{
    // Exceptions end here, so the caller has one "none" to handle, whether the request failed or
    // the record was not found.
    try {
        if (prescription) {
            // The prescription is looked up in the patient's whole list, while a document is read
            // directly by its id.
            QCoro::Task<JsonList> reading = readProvider(prescriptionApiProvider).getPrescriptions(patientId);
            const JsonList prescriptions = co_await std::move(reading);
            for (const QJsonObject& record : prescriptions) {
                // jsonIdAsString() gives an optional, and an empty optional never equals a string,
                // so a listed record without a readable id is passed over.
                if (jsonIdAsString(record.value(u"id")) == id)
                    co_return document_kind::documentDay(record, true);
            }
            co_return std::nullopt;
        }
        QCoro::Task<QJsonObject> reading = readProvider(documentApiProvider).getDocument(id);
        const QJsonObject document = co_await std::move(reading);
        co_return document_kind::documentDay(document, false);
    } catch (...) {
        // Unknown: the caller keeps the last date known saved.
    }
    co_return std::nullopt;
}

} // namespace

// The context is both the QObject parent and the widget that dialogs and notices are shown on. All
// three pointers are kept as QPointers, since each object can go away while a step is being
// awaited.
DocumentGeneration::DocumentGeneration(QWidget* context, DocumentsPanelState* state, DocumentSigning* signing)
    : QObject(context)
    , m_context(context)
    , m_state(state)
    , m_signing(signing)
{
}

// Discarding needs four things: no signature made in this run, a living panel state, the right to
// delete, and a snapshot to put back. With an empty snapshot the record would be deleted and there
// would be no text to return to the composer.
bool DocumentGeneration::canDiscard(const QJsonObject& snapshot, bool alreadySigned) const
{
    return !alreadySigned && m_state && m_state->inputs().canDelete && !snapshot.isEmpty();
}

// The arguments are copies held by the coroutine frame, because the caller may have moved on long
// before the last dialog closes. The snapshot is the editor state from which a discarded record's
// text is restored.
QCoro::Task<> DocumentGeneration::run(QJsonObject record, SignPath signPath, QJsonObject snapshot)
{
    // This object can be deleted during a co_await. The guard lives in the coroutine frame, so it
    // can still be tested then, and members may be touched only after the test passes.
    const QPointer<DocumentGeneration> self(this);
    if (!m_state)
        co_return;
    // Shared ownership lets dialog callbacks and a background publish keep writing to the run even
    // when this object is gone.
    auto run = std::make_shared<GenerationRun>();
    run->record = record;
    run->id = jsonIdAsString(record.value(u"id")).value_or(QString());
    run->prescription = m_state->isPrescription();
    // The date starts as today on the clinic's clock and is not read from the record. changeDate()
    // replaces it when the user picks another.
    run->documentDate = readProvider(clinicClockProvider).today();
    // A prescription counts as used from the start, so markUsed() and draftCheck() return early
    // for it and publish() is not reached.
    run->used = run->prescription;
    if (signPath == SignPath::none) {
        QCoro::Task<> previewing = showPreviewStep(run, signPath, true, canDiscard(snapshot, false));
        co_await std::move(previewing);
        if (!self || !m_context)
            co_return;
    } else {
        // One pass is a preview followed by a ready dialog. A pass starts over when the signature
        // did not start, the delegation was not made, or the user asked to go back to the options.
        for (;;) {
            // Clears the choice of the previous pass. Otherwise someone who chose to sign, came
            // back to the options and then just pressed "Continuar" would be taken to sign again.
            run->chosen.reset();
            QCoro::Task<> previewing = showPreviewStep(run, signPath, false, canDiscard(snapshot, run->signedNow));
            co_await std::move(previewing);
            if (!self || !m_context || !m_signing)
                co_return;
            if (run->discardRequested)
                break;
            std::optional<SharedResult<bool>> pending;
            // With no choice made, neither branch runs and the ready dialog opens on the unsigned
            // file.
            if (run->chosen == SignPath::self) {
                QCoro::Task<SignStart> signing = m_signing->signWithCertificate(run->certificateKind, run->record);
                SignStart start = co_await std::move(signing);
                if (!self || !m_context)
                    co_return;
                // Nothing was sent for signature, so the preview opens again. The date and
                // certificate picked earlier are still in the run.
                if (!start.started)
                    continue;
                // A started signature puts the record in the patient's record, even one the provider later
                // refuses: the ready dialog then shows the unsigned file.
                run->used = true;
                // From here on canDiscard() refuses and the ready dialog loses its way back to the
                // options, so a signed record can be neither thrown away nor signed a second time
                // in this run.
                run->signedNow = true;
                // The signature may still be running. Its handle goes to the ready dialog, whose
                // loader waits for it before reading the file.
                pending = start.pending;
            } else if (run->chosen == SignPath::delegate) {
                QCoro::Task<bool> delegating = m_signing->delegate(run->record, false);
                const bool delegated = co_await std::move(delegating);
                if (!self || !m_context)
                    co_return;
                if (!delegated)
                    continue;
                run->used = true;
                run->signedNow = true;
            }
            QCoro::Task<bool> showing
                = showReadyDialog(run, !run->signedNow, canDiscard(snapshot, run->signedNow), pending);
            const bool backToOptions = co_await std::move(showing);
            if (!self || !m_context)
                co_return;
            if (run->discardRequested)
                break;
            if (!backToOptions)
                break;
        }
    }
    // Must come before the discard test below, because the answer "Voltar a escrever" in the draft
    // question sets discardRequested.
    QCoro::Task<> checking = draftCheck(run);
    co_await std::move(checking);
    if (!self || !m_context)
        co_return;
    if (run->discardRequested) {
        QCoro::Task<> discarding = discardAndEdit(run, snapshot);
        co_await std::move(discarding);
        if (!self || !m_context)
            co_return;
    }
    // Runs last so that the history is read after a publish or a deletion has been answered.
    if (m_refresh) {
        QCoro::Task<> refreshing = m_refresh();
        co_await std::move(refreshing);
    }
}

// Starts publishing without waiting, so that printing or saving is not held up by the request. The
// handle left in the run stops a second click from sending another one and gives draftCheck()
// something to wait for.
void DocumentGeneration::markUsed(std::shared_ptr<GenerationRun> run)
{
    if (run->used || run->publishing)
        return;
    QCoro::Task<bool> publishing = publish(run);
    run->publishing.emplace(std::move(publishing));
}

// Returns whether the service confirmed the change and handles request failures itself, so neither
// the background start in markUsed() nor draftCheck() has to catch them.
QCoro::Task<bool> DocumentGeneration::publish(std::shared_ptr<GenerationRun> run)
{
    const QPointer<DocumentGeneration> self(this);
    try {
        QCoro::Task<QJsonObject> updating
            = readProvider(documentApiProvider).updateDocument(run->id, QJsonObject { { "status", "published" } });
        co_await std::move(updating);
    } catch (...) {
        // Said, and the record stays a draft: the question at the end asks what to do with it. A lost answer
        // may hide a publish made: the draft test at the end reads which.
        const std::exception_ptr failure = std::current_exception();
        if (self && m_context && isOutcomeUnknown(failure))
            AppNotice::warning(m_context, unconfirmedSaveText(failure));
        else if (self && m_context)
            AppNotice::info(m_context, errorNotice(QStringLiteral("Não foi possível finalizar o documento"), failure));
        // markUsed() does nothing while a handle is present, so clearing it lets a later print or
        // save try to publish again.
        run->publishing.reset();
        co_return false;
    }
    // No guard is needed here: the run is kept alive by this coroutine's own pointer, and no
    // member is touched.
    run->used = true;
    co_return true;
}

// Asks about the record only when nothing has used it and the service still calls it a draft. It
// can end in four ways: back to writing, finished, kept as a draft, or dismissed, which changes
// nothing and says nothing.
QCoro::Task<> DocumentGeneration::draftCheck(std::shared_ptr<GenerationRun> run)
{
    const QPointer<DocumentGeneration> self(this);
    // A print or save may have started a publish that has not been answered. Without this wait,
    // "used" could still be false and the user would be asked about a document that is just being
    // published.
    if (run->publishing) {
        QCoro::Task<bool> waiting = run->publishing->wait();
        co_await std::move(waiting);
    }
    if (run->used || run->discardRequested || !self || !m_context)
        co_return;
    QCoro::Task<bool> checking = stillDraft(run->id);
    const bool draft = co_await std::move(checking);
    if (!draft || !self || !m_context)
        co_return;
    QCoro::Task<std::optional<QString>> asking = askDraftExit();
    const std::optional<QString> exit = co_await std::move(asking);
    if (!self || !m_context || !exit)
        co_return;
    // Only the request is recorded; run() deletes the record and restores the text right after
    // this returns.
    if (*exit == u"back") {
        run->discardRequested = true;
    } else if (*exit == u"finish") {
        QCoro::Task<bool> publishing = publish(run);
        const bool published = co_await std::move(publishing);
        if (published && self && m_context)
            AppNotice::info(m_context, QStringLiteral("Documento salvo no prontuário do paciente."));
    } else {
        AppNotice::info(m_context, QStringLiteral("Guardado como rascunho no histórico."));
    }
}

// Asks the service because the run's own flag is not enough: a publish whose answer was lost
// leaves "used" false although the document may already be published.
QCoro::Task<bool> DocumentGeneration::stillDraft(QString id)
{
    try {
        QCoro::Task<QJsonObject> reading = readProvider(documentApiProvider).getDocument(id);
        const QJsonObject document = co_await std::move(reading);
        co_return readText(document, u"status") == u"draft";
    } catch (...) {
        // Unknown counts as no longer a draft: no question.
    }
    co_return false;
}

// Gives one of the codes "back", "keepDraft" or "finish", or none when the dialog was dismissed.
QCoro::Task<std::optional<QString>> DocumentGeneration::askDraftExit()
{
    auto* dialog = new AppFormDialog(m_context, QStringLiteral("O que fazer com este documento?"),
        FormDialogSizing { .requestedWidth = 480, .heightFraction = 0.5 });
    dialog->setObjectName(QStringLiteral("documentDraftExitDialog"));
    dialog->fields()->setTwoColumns(false);
    auto* text = new QLabel(
        QStringLiteral("Ele ainda não foi impresso, enviado nem assinado, então não está no prontuário do paciente."));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    dialog->fields()->addFullWidthField(text);
    QPushButton* back = makeTextButton(QStringLiteral("Voltar a escrever"));
    QPushButton* keep = makeTextButton(QStringLiteral("Salvar rascunho"));
    QPushButton* finish = makeFilledButton(QStringLiteral("Finalizar"));
    // These codes are a contract with draftCheck(), which names "back" and "finish" and treats the
    // remaining answer as keeping the draft. A renamed code would silently fall into that last
    // case.
    QObject::connect(back, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("back")); });
    QObject::connect(keep, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("keepDraft")); });
    QObject::connect(finish, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(QStringLiteral("finish")); });
    dialog->setActions({ back, keep, finish });
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, draftExitKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    if (!answer || answer->toString().isEmpty())
        co_return std::nullopt;
    co_return answer->toString();
}

// Tries the deletion first, then restores the text whatever its result, so a refused deletion does
// not cost the user the text. The old record then simply stays in the history, and the notice says
// so.
QCoro::Task<> DocumentGeneration::discardAndEdit(std::shared_ptr<GenerationRun> run, QJsonObject snapshot)
{
    const QPointer<DocumentGeneration> self(this);
    // Read before the first await, because the panel state may be gone by the time it is needed.
    const QString patientId = m_state ? m_state->inputs().patientId : QString();
    bool deleted = false;
    std::exception_ptr failure;
    try {
        if (run->prescription) {
            QCoro::Task<> deleting = readProvider(prescriptionApiProvider).deletePrescription(patientId, run->id);
            co_await std::move(deleting);
        } else {
            QCoro::Task<> deleting = readProvider(documentApiProvider).deleteDocument(run->id);
            co_await std::move(deleting);
        }
        deleted = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !m_context)
        co_return;
    if (m_applySnapshot)
        m_applySnapshot(snapshot);
    // A lost answer may hide a deletion made: the history read next shows which.
    if (isOutcomeUnknown(failure)) {
        AppNotice::info(m_context, QStringLiteral("Texto de volta no editor."));
        AppNotice::warning(m_context, unconfirmedSaveText(failure));
        co_return;
    }
    AppNotice::info(m_context,
        deleted ? QStringLiteral("Texto de volta no editor. O arquivo anterior foi descartado.")
                : QStringLiteral("Texto de volta no editor. O arquivo anterior continua no histórico."));
}

// Builds the actions beside a finished file. It serves both the final preview and the ready
// dialog, so the rule that printing or saving publishes is kept in one place.
QWidget* DocumentGeneration::readySidePanel(std::shared_ptr<GenerationRun> run, const std::function<void()>& print,
    const std::function<void()>& save, const QString& title)
{
    VariableValues tokens = m_state ? m_state->tokens() : VariableValues {};
    tokens.insert(QStringLiteral("titulo_documento"), title);
    const QPointer<DocumentGeneration> self(this);
    const QPointer<DocumentsPanelState> state = m_state;
    ReadyDocumentInputs inputs;
    inputs.patientId = m_state ? m_state->inputs().patientId : QString();
    inputs.documentId = run->id;
    inputs.isPrescription = run->prescription;
    // Printing or saving puts the document in the patient's record.
    if (print)
        inputs.onPrint = [self, run, print] {
            // The wrapper may be called after this object is gone. The file action still runs
            // then; only the publishing is left out.
            if (self)
                self->markUsed(run);
            print();
        };
    if (save)
        inputs.onSave = [self, run, save] {
            if (self)
                self->markUsed(run);
            save();
        };
    inputs.documentTitle = title;
    inputs.variableTokens = tokens;
    // Resolved when called, not when the panel is built, so it finds the template last remembered
    // by the preview's loader for this record.
    inputs.resolvePrintTemplateId = [state, id = run->id]() -> std::optional<QString> {
        return state ? state->printTemplateFor(id) : std::nullopt;
    };
    return new ReadyDocSidePanel(std::move(inputs));
}

// Shows the preview in one of two roles. As the final step it carries the print, save and sending
// panel and closes with "Fechar". As a step before signing it offers the signature actions and
// "Continuar", and the ready dialog follows.
QCoro::Task<> DocumentGeneration::showPreviewStep(
    std::shared_ptr<GenerationRun> run, SignPath path, bool finalStep, bool offerDiscard)
{
    if (!m_state)
        co_return;
    const bool prescription = run->prescription;
    const QString title = document_kind::recordTitle(run->record, prescription);
    const bool controlled = prescription && readText(run->record, u"type") == u"controlled";
    const QPointer<DocumentsPanelState> state = m_state;
    const QString patientId = m_state->inputs().patientId;
    const bool showSignActions = !finalStep && !run->signedNow;
    PrintPreviewOptions options;
    // A controlled prescription gets no choice of print template.
    options.showPrintTemplateSelector = !controlled;
    options.templateMemoryKey = document_kind::printTemplateMemoryKey(run->record, prescription);
    options.plainTitle = finalStep;
    options.closeLabel = finalStep ? QStringLiteral("Fechar") : QStringLiteral("Continuar");
    options.closeIsPrimary = !finalStep;
    options.showFileActions = false;
    options.downloadTitle = title;
    const QString patientName = m_state->patientFileName();
    if (!patientName.isEmpty())
        options.patientName = patientName;
    // This is the date at opening time. If the user changes it in the preview, changeDate() passes
    // the new one to the open dialog.
    options.documentDate = run->documentDate;
    if (finalStep) {
        options.sideActionsBuilder = [this, run, title](const PrintPreviewFileActions& actions) {
            return readySidePanel(run, actions.print, actions.save, title);
        };
    }
    options.fieldsBuilder = [this, run, path, showSignActions](std::function<void()> regenerate) {
        return previewFields(run, path, showSignActions, std::move(regenerate));
    };
    if (offerDiscard)
        options.extraActions.append(discardAction(run));
    if (showSignActions)
        options.extraActions.append(signRow(run, path));
    // Runs for each load of the file. It records the template under the record's id before
    // fetching, which is how the ready dialog's panel later finds it although that dialog has no
    // selector. The state is tested because a load may come after the panel is gone.
    PdfLoader loader = [state, patientId, run, prescription](std::optional<QString> printTemplate) {
        if (state)
            state->rememberPrintTemplate(run->id, printTemplate);
        return recordPdf(patientId, run->id, prescription, printTemplate);
    };
    const QString shownTitle
        = finalStep ? (prescription ? QStringLiteral("Receita pronta") : QStringLiteral("Documento pronto")) : title;
    QCoro::Task<> showing = DocumentPrintPreviewDialog::show(m_context, std::move(loader), shownTitle, options);
    co_await std::move(showing);
}

// On the delegate path the user can only request a signature; on the other path the actions are
// requesting one or signing.
QList<PrintPreviewAction> DocumentGeneration::signRow(std::shared_ptr<GenerationRun> run, SignPath path) const
{
    const auto choose = [run](SignPath chosen) {
        // Stores the choice and closes the preview, after which run() acts on it. Closing the
        // dialog by other means leaves the choice empty, which run() takes as going on unsigned.
        return [run, chosen](DocumentPrintPreviewDialog& dialog) {
            run->chosen = chosen;
            dialog.reject();
        };
    };
    if (path == SignPath::delegate)
        return { { QStringLiteral("Solicitar assinatura"), QStringLiteral("person_search"), true,
            choose(SignPath::delegate) } };
    return { { QStringLiteral("Solicitar assinatura"), QStringLiteral("person_search"), false,
                 choose(SignPath::delegate) },
        { QStringLiteral("Assinar"), QStringLiteral("draw"), true, choose(SignPath::self) } };
}

// The date is offered in both roles of the preview. The note and the certificate cards appear only
// while a signature can still be chosen, and depend on the path.
QList<QWidget*> DocumentGeneration::previewFields(
    std::shared_ptr<GenerationRun> run, SignPath path, bool showSignActions, std::function<void()> regenerate)
{
    QList<QWidget*> fields;
    auto* date = new QPushButton(dateText(run->documentDate));
    date->setObjectName(QStringLiteral("documentDateField"));
    date->setIcon(themedIcon(u"calendar_month", appColors().inkSoft));
    date->setCursor(Qt::PointingHandCursor);
    date->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 10px; }"));
    auto* frame = new AppFieldFrame(
        run->prescription ? QStringLiteral("Data da receita") : QStringLiteral("Data do documento"), date);
    // The button can be destroyed with its dialog while the date picker or the save is still
    // pending, so changeDate() gets a guarded pointer.
    const QPointer<QWidget> field(date);
    connect(date, &QPushButton::clicked, this,
        [this, run, field, regenerate] { whileAlive(this, changeDate(run, field, regenerate), [] {}); });
    fields.append(frame);
    if (path == SignPath::delegate && showSignActions) {
        auto* note
            = new QLabel(QStringLiteral("Ao ser assinado, o papel sai com nome, registro e RQE de quem assinar."));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setProperty("textRole", QStringLiteral("caption"));
        fields.append(note);
    }
    if (path == SignPath::self && showSignActions) {
        // The cards write straight into the run, which outlives the dialog, so the kind chosen is
        // still selected when the user returns to the options.
        fields.append(new CertificateCards(
            run->certificateKind, m_state && m_state->birdIdAvailable(),
            [run](QString kind) { run->certificateKind = std::move(kind); }, nullptr));
    }
    return fields;
}

// Shows the picked date at once, saves it, and then settles on what the service holds. There are
// three endings: saved, refused (the earlier date returns), and unknown (the stored date is read
// back).
QCoro::Task<> DocumentGeneration::changeDate(
    std::shared_ptr<GenerationRun> run, QPointer<QWidget> field, std::function<void()> regenerate)
{
    const QPointer<DocumentGeneration> self(this);
    QCoro::Task<std::optional<QDate>> picking
        = showAppDatePicker(field, QDate(2020, 1, 1), run->documentDate, QDate(2100, 1, 1));
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!picked || !self || !field || !m_state)
        co_return;
    // Kept for going back. If 10/05 is shown and 12/05 is picked, a refusal restores 10/05. If the
    // answer is lost, the read decides: 12/05 if the service took it, or 10/05 again if it cannot
    // be read.
    const QDate previous = run->documentDate;
    run->documentDate = *picked;
    static_cast<QPushButton*>(field.data())->setText(dateText(*picked));
    // One save at a time: an earlier pick answered last would otherwise win over the date shown.
    field->setEnabled(false);
    const QString text = picked->toString(Qt::ISODate);
    bool saved = false;
    std::exception_ptr failure;
    try {
        if (run->prescription) {
            QCoro::Task<QJsonObject> updating = readProvider(prescriptionApiProvider)
                                                    .updatePrescription(m_state->inputs().patientId, run->id,
                                                        QJsonObject { { "prescription_date", text } });
            co_await std::move(updating);
        } else {
            QCoro::Task<QJsonObject> updating
                = readProvider(documentApiProvider).updateDocument(run->id, QJsonObject { { "document_date", text } });
            co_await std::move(updating);
        }
        saved = true;
    } catch (...) {
        // Told below; the date goes back to the last one known saved.
        failure = std::current_exception();
    }
    if (!self || !field)
        co_return;
    if (!saved && isOutcomeUnknown(failure)) {
        // The service may hold the new date: said so, and the date it has is read back.
        AppNotice::warning(field, unconfirmedSaveText(failure));
        // The field stays disabled during this read too, so a new pick cannot slip in between and
        // be overwritten by the date read back.
        QCoro::Task<std::optional<QDate>> reading
            = storedDay(m_state ? m_state->inputs().patientId : QString(), run->id, run->prescription);
        const std::optional<QDate> stored = co_await std::move(reading);
        if (!self || !field)
            co_return;
        field->setEnabled(true);
        run->documentDate = stored.value_or(previous);
        static_cast<QPushButton*>(field.data())->setText(dateText(run->documentDate));
        if (auto* dialog = qobject_cast<DocumentPrintPreviewDialog*>(field->window()))
            dialog->setDocumentDate(run->documentDate);
        // Either date may have been stored, so the file on screen is made again to agree with the
        // field.
        regenerate();
        co_return;
    }
    field->setEnabled(true);
    // The service refused, so its date and the file shown are unchanged: the field goes back and
    // no new file is needed.
    if (!saved) {
        run->documentDate = previous;
        static_cast<QPushButton*>(field.data())->setText(dateText(previous));
        AppNotice::info(field, QStringLiteral("Não foi possível mudar a data."));
        co_return;
    }
    // The saved file is named after the date the document now carries.
    if (auto* dialog = qobject_cast<DocumentPrintPreviewDialog*>(field->window()))
        dialog->setDocumentDate(*picked);
    regenerate();
}

// Returns true only when the user pressed "Voltar às opções", which sends run() around its loop
// again. With a pending signature the dialog opens at once and shows a waiting text until the file
// can be read.
QCoro::Task<bool> DocumentGeneration::showReadyDialog(std::shared_ptr<GenerationRun> run, bool backToOptions,
    bool offerDiscard, std::optional<SharedResult<bool>> pending)
{
    if (!m_state)
        co_return false;
    const bool prescription = run->prescription;
    const QString title = document_kind::recordTitle(run->record, prescription);
    const QString patientId = m_state->inputs().patientId;
    // Shared with the button's callback, which holds its own copy of the pointer, so the answer
    // can be read here after the dialog has closed.
    auto back = std::make_shared<bool>(false);
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    options.plainTitle = true;
    options.showFileActions = false;
    options.downloadTitle = title;
    const QString patientName = m_state->patientFileName();
    if (!patientName.isEmpty())
        options.patientName = patientName;
    options.documentDate = run->documentDate;
    if (pending) {
        // The provider is named only for "vidaas", giving "Assinando com VIDaaS…"; other kinds
        // show "Assinando…".
        options.loadingLabel = QStringLiteral("Assinando")
            + (run->certificateKind == u"vidaas" ? QStringLiteral(" com VIDaaS") : QString()) + QStringLiteral("…");
        options.loadingHint = QStringLiteral(
            "O carimbo ICP-Brasil entra no documento assim que o provedor confirmar. Não feche esta janela.");
    }
    options.sideActionsBuilder = [this, run](const PrintPreviewFileActions& actions) {
        // The panel's title is "Receita" for a prescription. A document uses its own title, or
        // "Documento" when that is empty.
        const QString documentTitle = run->prescription ? QStringLiteral("Receita")
            : readText(run->record, u"title").isEmpty() ? QStringLiteral("Documento")
                                                        : readText(run->record, u"title");
        return readySidePanel(run, actions.print, actions.save, documentTitle);
    };
    if (offerDiscard)
        options.extraActions.append(discardAction(run));
    if (backToOptions) {
        options.extraActions.append({ QStringLiteral("Voltar às opções"), QStringLiteral("arrow_back"), false,
            [back](DocumentPrintPreviewDialog& dialog) {
                *back = true;
                dialog.reject();
            } });
    }
    // The stored file, without a print template: sending still uses the one chosen in the preview.
    PdfLoader loader = [patientId, run, prescription, pending](
                           std::optional<QString>) { return readyPdf(pending, patientId, run->id, prescription); };
    QCoro::Task<> showing = DocumentPrintPreviewDialog::show(m_context, std::move(loader),
        prescription ? QStringLiteral("Receita pronta") : QStringLiteral("Documento pronto"), options);
    co_await std::move(showing);
    co_return *back;
}

} // namespace oravela

#include "moc_document_generation.cpp"
